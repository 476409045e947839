#pragma once

#include <string>

// Deleting a dropped item for good, without the trash.
namespace FileDestroyer {
// Moves the item at path (file, folder, or a symbolic link itself) into a fresh private folder in the
// temporary folder and deletes that folder with everything in it. A file on another file system is
// copied there and then removed; a folder on another file system cannot be moved and stays. The fresh
// folder is removed even when the move fails, and nothing outside it but the item is ever removed.
// Returns whether the item existed and no longer does.
bool DestroyFile(const std::string &path);

// The folder the fresh folders are made in ($TMPDIR, else /tmp).
std::string TemporaryFolder();
} // namespace FileDestroyer
