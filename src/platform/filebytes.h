#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Whole-file reads and crash-safe whole-file writes.
namespace FileBytes {

// How a read went. Only Missing means there is nothing at the path: every other answer but Read is a file
// that is there and must not be taken for an absent one (and written over).
enum class ReadOutcome {
    Read,       // the bytes are the whole file
    Missing,    // nothing at the path
    Unreadable, // there, but it cannot be opened or read (permissions, a folder that cannot be entered)
    NotAFile,   // a folder, a FIFO, a device, a socket or a dangling symbolic link: never opened
    TooLarge,   // a regular file longer than the limit: not read
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes; // the file's bytes when outcome is Read, else empty
};

inline constexpr std::size_t NoLimit = SIZE_MAX;

// Reads a regular file (a symbolic link to one counts) of at most maxBytes bytes. Never waits on the
// file: a FIFO or a device is answered NotAFile without being opened.
ReadResult load(const std::string &path, std::size_t maxBytes = NoLimit);
// The file's bytes as load gives them, or nothing for any other outcome.
std::optional<std::string> read(const std::string &path, std::size_t maxBytes = NoLimit);

// Whether the file at path may be replaced by this program: it can be written and its permissions grant
// writing to somebody. A file made read-only (chmod a-w) counts as not writable even for root, who
// could write it anyway. True for a missing file.
bool writable(const std::string &path);

// How a write went.
enum class WriteOutcome {
    Written,
    NoSpace,      // the disk or the user's quota is full
    NoPermission, // the folder or the file does not let us write (also a read-only file system)
    Failed,       // anything else
};

// Replaces the file with bytes atomically: a temporary file "<path>.new<pid>-XXXXXX" in the same folder
// is written, flushed to disk and renamed over the target, so readers see either the old or the new
// content, never a torn one, even if the process dies or the disk fills. The new file gets mode when
// given, else the old file's permissions (0644 for a new one). A failed write removes its temporary file.
WriteOutcome writeAtomic(const std::string &path, const std::string &bytes,
                         std::optional<unsigned> mode = std::nullopt);
// Removes the temporary files that writes of path by this program left behind when a process died
// between writing and renaming them ("<name>.new<digits>", optionally followed by "-" and six letters
// or digits); nothing else is touched. Call only while no other process writes that file.
void removeInterruptedWrites(const std::string &path);
// Moves a file that cannot be used out of the way, within its folder, as "<stem>.损坏-<yyyyMMdd-HHmmss
// local time><extension>" ("日记.txt" becomes "日记.损坏-20240506-093000.txt"; "-2", "-3"... follow the
// time when the name is taken), never replacing anything and leaving its bytes as they are. Returns the
// new path, or empty when it could not be moved (it is then where it was).
std::string keepAside(const std::string &path, std::chrono::system_clock::time_point now);
// Truncates and writes the file in place (for files that others only read). Returns success; false
// without waiting or writing when something other than a regular file is at the path.
bool write(const std::string &path, const std::string &bytes);

} // namespace FileBytes
