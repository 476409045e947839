/*
 * Tells where the user's folders and the executable are, from environment variables, /proc and the
 * password database, and checks or creates directories. Nothing is cached: each call asks the
 * system again.
 */
#include "platform/userdirs.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset.
std::string envOr(const char *name, const std::string &fallback)
{
    const char *v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

} // namespace

namespace UserDirs {

std::string executablePath()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string appDataDir()
{
    return envOr("XDG_DATA_HOME", envOr("HOME", "/tmp") + "/.local/share");
}

std::string homeDir()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    // The entry lies in storage that a later lookup may overwrite, so the folder is copied out at
    // once.
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

std::string runtimeDir()
{
    return envOr("XDG_RUNTIME_DIR", fs::temp_directory_path().string());
}

bool isWritableDir(const std::string &dir)
{
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool ensureDirectory(const std::string &dir)
{
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return true;
    fs::create_directories(dir, ec);
    // create_directories also returns false for a folder that someone else made in the meantime,
    // so the disk is asked instead.
    return fs::is_directory(dir, ec);
}

} // namespace UserDirs
