#pragma once

#include <string>

struct AppPaths;

// Folder the program keeps its files under: the executable's folder, or, when that is not writable
// (a system-wide install), $XDG_DATA_HOME/deskpet.
std::string RunDirectory(const std::string &executablePath);
// Empty when runDir can be the run directory; otherwise why not, for the user. A line break in its
// path cannot be written as the one-line "主目录" setting that the companion programs read.
std::string RunDirectoryProblem(const std::string &runDir);
// Fills every path of AppPaths from the run directory.
void FillAppPaths(AppPaths &paths, const std::string &runDir);
// Creates the program's folders in their fixed order (bin first, so the nested ones have a parent).
void EnsureAppDirectories(const AppPaths &paths);
// Content of the launch record: run directory, "||", executable file name; GBK, no line break.
std::string LaunchRecord(const std::string &runDir, const std::string &executableName);
