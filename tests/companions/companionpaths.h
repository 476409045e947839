#pragma once

#include "core/apppaths.h"

#include <filesystem>

// The folders of a run directory that the companions use: the run directory itself and bin/ with its
// configuration file and music folder, made on disk.
inline AppPaths CompanionTestPaths(const std::filesystem::path &runDir)
{
    AppPaths paths;
    paths.runDir = runDir.string();
    paths.binDir = (runDir / "bin").string();
    paths.configFile = (runDir / "bin" / "配置.ini").string();
    paths.musicDir = (runDir / "bin" / "音乐").string();
    std::filesystem::create_directories(paths.musicDir);
    return paths;
}
