#pragma once

#include <string>

struct AppPaths;
class FileProblems;

// The companion programs' files in binDir. The build puts them beside the pet's executable; an installed
// pet finds them beside itself or in ../libexec/deskpet.

// Where the companion program called name is found for a pet whose executable lies in executableDir:
// beside it, or in ../libexec/deskpet under its installed name; empty when it is in neither place.
std::string CompanionSource(const std::string &name, const std::string &executableDir);
// Copies the executable at source to target, replacing any file: written under a temporary name and
// renamed over target (FileBytes::writeAtomic, mode 0755), so a copy of the old file that is running keeps
// its image intact; a failed write leaves no temporary file. Returns success; a write that fails is told
// to problems (when given).
bool InstallExecutable(const std::string &source, const std::string &target, FileProblems *problems = nullptr);
// Removes the temporary files that a killed or crashed run left beside the companion programs, the record
// of an intended end and the autostart entry.
void RemoveInterruptedCompanionWrites(const AppPaths &paths);
// binDir + "/桌宠_守护" and binDir + "/桌宠_音乐".
std::string GuardExecutable(const AppPaths &paths);
std::string MusicPlayerExecutable(const AppPaths &paths);
// Writes the guard into binDir at every start, replacing any file. Returns success.
bool WriteGuardExecutable(const AppPaths &paths, const std::string &executableDir, FileProblems *problems = nullptr);
// Writes the music player into binDir only when no file is there (a damaged one is left as it is).
// Returns whether a file is there now.
bool WriteMusicPlayerIfMissing(const AppPaths &paths, const std::string &executableDir,
                               FileProblems *problems = nullptr);
