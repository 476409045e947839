/*
 * Reads and writes whole files through POSIX calls, turning errno values into a few outcomes the
 * caller can act on. Loading accepts regular files up to a size limit. Saving comes in two forms:
 * writeAtomic() fills a temporary file beside the target and renames it over, while write()
 * overwrites in place. removeInterruptedWrites() recognises leftovers by the name pattern
 * writeAtomic() gives its temporaries, so the two must change together. keepAside() renames a file
 * to a free, time-stamped name instead of overwriting an earlier one.
 */
#include "platform/filebytes.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// write() may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop sends
// the remaining 6. On false, errno still holds the reason, which writeAtomic() reads.
bool writeAll(int fd, const std::string &bytes)
{
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

FileBytes::WriteOutcome outcomeOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileBytes::WriteOutcome::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileBytes::WriteOutcome::NoPermission;
    default:
        return FileBytes::WriteOutcome::Failed;
    }
}

FileBytes::ReadResult answer(FileBytes::ReadOutcome outcome)
{
    return {outcome, {}};
}

// The outcome for a path that stat could not follow.
FileBytes::ReadOutcome absentOrHidden(const std::string &path, int error)
{
    // Only ENOENT can mean the file is missing; a refused folder, for instance, says nothing about
    // whether the file exists.
    if (error != ENOENT)
        return FileBytes::ReadOutcome::Unreadable;
    struct stat link {};
    // A symbolic link pointing nowhere is still a file somebody made.
    return ::lstat(path.c_str(), &link) == 0 ? FileBytes::ReadOutcome::NotAFile : FileBytes::ReadOutcome::Missing;
}

// Accepts target + ".new" + digits, alone or followed by "-" and six letters or digits. For the
// target pets.json, pets.json.new412-aB3xY9 and pets.json.new412 match, while pets.json.new and
// pets.json.newer do not.
bool isOurTemporary(const std::string &name, const std::string &target)
{
    const std::string prefix = target + ".new";
    if (!name.starts_with(prefix))
        return false;
    size_t i = prefix.size();
    const size_t digits = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    if (i == name.size())
        return true;
    // i stands on the dash, so the dash and six characters make exactly i + 7.
    if (name[i] != '-' || name.size() != i + 7)
        return false;
    for (++i; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

namespace FileBytes {

ReadResult load(const std::string &path, std::size_t maxBytes)
{
    // Look before opening: opening a FIFO waits for a writer, and a device may never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return answer(absentOrHidden(path, errno));
    if (!S_ISREG(st.st_mode))
        return answer(ReadOutcome::NotAFile);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return answer(ReadOutcome::TooLarge);
    // O_NONBLOCK: the path may have been swapped for a FIFO since the look.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return answer(errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable);
    ReadResult result{ReadOutcome::Read, {}};
    // Asks the open descriptor rather than the path, so the answer is about the very file that
    // will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return answer(ReadOutcome::NotAFile);
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = answer(ReadOutcome::Unreadable);
            break;
        }
        if (n == 0)
            break;
        // Tested before appending, so the result never exceeds maxBytes; a file of exactly that
        // size still passes.
        if (result.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            // It grew past the limit while being read.
            result = answer(ReadOutcome::TooLarge);
            break;
        }
        result.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return result;
}

std::optional<std::string> read(const std::string &path, std::size_t maxBytes)
{
    ReadResult result = load(path, maxBytes);
    if (result.outcome != ReadOutcome::Read)
        return std::nullopt;
    return std::move(result.bytes);
}

// A missing file counts as writable, without a look at its folder. The mode bits are tested as
// well because access() grants root writing even to a file marked read-only.
bool writable(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Until the rename, the old file stays untouched, and a reader sees either the old content or the
// new. Permissions come from mode if given, else from the existing file, else 0644.
WriteOutcome writeAtomic(const std::string &path, const std::string &bytes, std::optional<unsigned> mode)
{
    // In the target's own folder, because rename() cannot cross file systems.
    std::string tmp = path + ".new" + std::to_string(::getpid()) + "-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return outcomeOf(errno);
    struct stat st {};
    mode_t newMode = 0644;
    if (mode)
        newMode = static_cast<mode_t>(*mode & 07777);
    else if (::stat(path.c_str(), &st) == 0)
        newMode = st.st_mode & 07777;
    int error = 0;
    // mkostemp() creates the file as 0600, so the mode is set explicitly. The fsync() comes before
    // the rename, so that after a crash the name does not lead to content that never reached the
    // disk.
    if (::fchmod(fd, newMode) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno;
    // Closed in every case, but a close error does not replace an earlier, more telling one.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tmp.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tmp.c_str());
        return outcomeOf(error);
    }
    // Make the rename itself durable.
    const size_t slash = path.find_last_of('/');
    // "pets.json" gives ".", "/pets.json" gives "/", and "/data/pets.json" gives "/data".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // A failure from here on is not reported: the new file is already in place.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return WriteOutcome::Written;
}

// Call it while no writeAtomic() to this path is running, as a temporary still in use matches too.
// If the folder cannot be opened, the loop has nothing to visit.
void removeInterruptedWrites(const std::string &path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string name = target.filename().string();
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        std::error_code entryError;
        if (isOurTemporary(entry.path().filename().string(), name) && entry.is_regular_file(entryError))
            fs::remove(entry.path(), entryError);
    }
}

// Returns the new path, or an empty string if the file could not be moved.
std::string keepAside(const std::string &path, std::chrono::system_clock::time_point now)
{
    namespace fs = std::filesystem;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path file(path);
    const std::string stem = file.stem().string() + ".损坏-" + stamp, extension = file.extension().string();
    for (int i = 1; i < 1000; ++i) {
        // The number goes before the extension and starts at the second try: the plain stamped
        // name first, then the same with "-2", "-3" and so on.
        const fs::path aside = file.parent_path() / (stem + (i > 1 ? "-" + std::to_string(i) : "") + extension);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside.string();
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: look first, then move.
            std::error_code error;
            if (fs::exists(fs::symlink_status(aside, error)))
                continue;
            return ::rename(path.c_str(), aside.c_str()) == 0 ? aside.string() : std::string();
        }
        // Only a name already taken is worth another number; other errors would come back each
        // time.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Unlike writeAtomic(), this keeps the existing file and its permissions, but a failure after the
// truncation leaves it empty or partly written.
bool write(const std::string &path, const std::string &bytes)
{
    // O_NONBLOCK and no O_TRUNC yet: a FIFO or a device at the path is neither waited on nor written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    // The order matters: the file is emptied only once it is known to be a regular one.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0 && writeAll(fd, bytes);
    // close() stands first so that it runs even when ok is already false.
    return ::close(fd) == 0 && ok;
}

} // namespace FileBytes
