#pragma once

#include <string>

// Starting the pet with the desktop session: a freedesktop.org autostart entry.

// $XDG_CONFIG_HOME/autostart/deskpet.desktop (XDG_CONFIG_HOME defaults to ~/.config).
std::string AutostartEntryPath();
// Writes (or replaces) the entry so the session starts executable, without arguments. Any path works,
// blanks, quotes, "$" and "%" included; a path with control characters cannot be written and is refused.
// Returns success. The default is this process's executable.
bool CreateAutostartShortcut(const std::string &executable = {});
// Removes the entry. Returns whether none is left.
bool RemoveAutostartShortcut();
