#pragma once

#include <string>

// The desktop's trash (freedesktop.org Trash: the item can be restored from the file manager).
namespace RecycleBin {
// Moves exactly the item at path (a file, a folder with its content, or a symbolic link itself, never
// its target) into the trash, writing its restore record. Returns whether it is in the trash now;
// false, with the item left in place, when it is missing or cannot be trashed.
bool RecycleFile(const std::string &path);
} // namespace RecycleBin
