#pragma once

#include <optional>
#include <string>

// Whole-file reads and crash-safe whole-file writes.
namespace FileBytes {
// The file's bytes, or nothing when it does not exist or cannot be read.
std::optional<std::string> read(const std::string &path);
// Replaces the file with bytes atomically: a temporary file in the same folder is written, flushed to
// disk and renamed over the target, so readers see either the old or the new content, never a torn
// one, even if the process dies or the disk fills. Keeps the old file's permissions. Returns success.
bool writeAtomic(const std::string &path, const std::string &bytes);
// Removes what writeAtomic may have left beside path when a process died between writing its temporary
// file and renaming it. Call only while no other process writes that file.
void removeInterruptedWrites(const std::string &path);
// Truncates and writes the file in place (for files that others only read). Returns success.
bool write(const std::string &path, const std::string &bytes);
} // namespace FileBytes
