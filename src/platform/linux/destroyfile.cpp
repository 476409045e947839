#include "platform/destroyfile.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

bool Present(const fs::path &path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

long long UptimeMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A plain move; across file systems a file or link is copied and the original removed, a folder stays.
bool MoveItem(const fs::path &from, const fs::path &to)
{
    std::error_code error;
    fs::rename(from, to, error);
    if (!error)
        return true;
    if (error != std::errc::cross_device_link)
        return false;
    const fs::file_status status = fs::symlink_status(from, error);
    if (error)
        return false;
    if (fs::is_symlink(status))
        fs::copy_symlink(from, to, error);
    else if (fs::is_regular_file(status))
        fs::copy_file(from, to, error);
    else
        return false;
    if (error)
        return false;
    return fs::remove(from, error) && !error;
}

} // namespace

namespace FileDestroyer {

std::string TemporaryFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

bool DestroyFile(const std::string &path)
{
    if (path.empty() || !Present(path))
        return false;
    // mkdtemp makes a folder nobody else has, so deleting it afterwards cannot take anything else along.
    std::string pattern = (fs::path(TemporaryFolder()) / (std::to_string(UptimeMs()) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return false;
    const fs::path fresh(pattern);
    std::error_code error;
    if (fs::create_directory(fresh / "....", error))
        MoveItem(path, fresh / "...." / "TemporaryFile");
    fs::rename(fresh / "....", fresh / "TemporaryFile", error);
    fs::remove_all(fresh, error); // never follows links, so a moved link's target is untouched
    return !Present(path);
}

} // namespace FileDestroyer
