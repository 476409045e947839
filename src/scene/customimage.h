#pragma once

#include "core/characterimageset.h"

#include <optional>
#include <string>
#include <string_view>

// Installing a user's picture as one of the custom character's eleven images.

// The entry a dropped file is meant for, found by the first action word that occurs anywhere in its
// full path (folder names too), tried in the order 空闲, 左走, 右走, 睡觉, 飞天, 吃饭, 被拖动, 跳舞, 挖矿, 坐,
// 爬墙 (爬墙 means 爬墙右). Nothing when the path holds none of them.
std::optional<CharacterImageSet::Entry> CustomImageEntry(std::string_view path);

// No picture a pet can show comes near this size; a larger file (a film named after an action) is
// neither read nor installed.
inline constexpr long long MaxCustomImageBytes = 64ll << 20;

struct InstalledImage {
    CharacterImageSet::Entry entry;
    std::string bytes;      // the picture, for showing it at once
    bool installed = false; // false when the copy into the custom folder failed or the file is too large
    bool tooLarge = false;  // a file past MaxCustomImageBytes: not read, not installed
};

// The drop handler of the customisation window: reads the file at path and, when its path names an
// entry, replaces customDir/<entry's file name> with its bytes, whatever they hold (a file that is no
// picture shows nothing, in the window as on the scene). Nothing when no entry is named or the file
// is not a regular file or cannot be read; a file past MaxCustomImageBytes is named tooLarge and left
// alone. Reads and writes whole files: call it off the window thread.
std::optional<InstalledImage> InstallCustomImage(const std::string &path, const std::string &customDir);

// The bytes of a picture file of the custom folder for showing it, read as InstallCustomImage reads a
// dropped one: nothing for a missing, special, unreadable or too large file.
std::optional<std::string> ReadCustomImage(const std::string &path);
