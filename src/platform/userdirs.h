#pragma once

#include <string>

// Where the user's files live and where this program runs from.
namespace UserDirs {
// Full path of the running executable (resolved, UTF-8); empty when it cannot be found.
std::string executablePath();
// The user's application-data folder: $XDG_DATA_HOME, else ~/.local/share. Not created here.
std::string appDataDir();
// The user's home folder: $HOME, else the user's entry in the password database; empty when neither
// tells.
std::string homeDir();
// Folder for per-session runtime files (locks, sockets): $XDG_RUNTIME_DIR, else the temporary folder.
std::string runtimeDir();
// Whether the current user may create files in dir.
bool isWritableDir(const std::string &dir);
// Creates dir and every missing parent. Returns whether dir is now a directory.
bool ensureDirectory(const std::string &dir);
} // namespace UserDirs
