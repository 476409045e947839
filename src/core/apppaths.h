#pragma once

#include <string>

// Absolute paths of the program's files, filled once at start and never changed afterwards (UTF-8).
struct AppPaths {
    std::string runDir;
    std::string binDir;
    std::string configFile;
    std::string customCharacterDir;
    std::string musicDir;
    std::string bellyDir;
    std::string bellyDesktopDir;
    std::string colonDir;
};
