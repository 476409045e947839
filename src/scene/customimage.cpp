/*
 * Matches a picture file to a character action by the words in its path and copies it into the
 * custom folder under that action's fixed file name. InstallCustomImage first finds the entry,
 * then checks kind and size, reads through ReadCustomImage and writes the bytes atomically.
 * Nothing is written unless all the earlier steps succeed.
 */
#include "scene/customimage.h"

#include "platform/filebytes.h"

#include <array>
#include <filesystem>
#include <utility>

namespace {

using Entry = CharacterImageSet::Entry;

// "坐" is tried before "爬墙", so a file named for both becomes the sitting picture.
constexpr std::array<std::pair<std::string_view, Entry>, 11> ActionWords = {{
    {"空闲", CharacterImageSet::Idle},
    {"左走", CharacterImageSet::WalkLeft},
    {"右走", CharacterImageSet::WalkRight},
    {"睡觉", CharacterImageSet::Sleep},
    {"飞天", CharacterImageSet::Fly},
    {"吃饭", CharacterImageSet::Eat},
    {"被拖动", CharacterImageSet::Dragged},
    {"跳舞", CharacterImageSet::Dance},
    {"挖矿", CharacterImageSet::Dig},
    {"坐", CharacterImageSet::Sit},
    {"爬墙", CharacterImageSet::ClimbRight},
}};

} // namespace

std::optional<CharacterImageSet::Entry> CustomImageEntry(std::string_view path)
{
    // The order of the table decides, not the position in the path: "/坐/睡觉.gif" gives Sleep, as 睡觉
    // is tried before 坐.
    for (const auto &[word, entry] : ActionWords) {
        if (path.find(word) != std::string_view::npos)
            return entry;
    }
    return std::nullopt;
}

std::optional<std::string> ReadCustomImage(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // The size is checked before reading, so that a huge file is not loaded just to be refused. A
    // file of exactly MaxCustomImageBytes (67108864) still passes.
    if (const auto size = std::filesystem::file_size(path, error); error || size > MaxCustomImageBytes)
        return std::nullopt;
    std::optional<std::string> bytes = FileBytes::read(path);
    // Grown past the limit since it was measured: taken as too large all the same.
    if (bytes && bytes->size() > static_cast<size_t>(MaxCustomImageBytes))
        return std::nullopt;
    return bytes;
}

std::optional<InstalledImage> InstallCustomImage(const std::string &path, const std::string &customDir)
{
    const std::optional<Entry> entry = CustomImageEntry(path);
    if (!entry)
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt; // a FIFO or a device would hold the reader, or never end
    // Measured here as well because ReadCustomImage answers nothing for every refusal, and the
    // caller is to learn that size was the reason. If measuring fails, the call below settles it.
    if (const auto size = std::filesystem::file_size(path, error); !error && size > MaxCustomImageBytes)
        return InstalledImage{*entry, {}, false, true};
    std::optional<std::string> bytes = ReadCustomImage(path);
    if (!bytes)
        return std::nullopt;
    InstalledImage result{*entry, std::move(*bytes)};
    // A failed write only leaves installed false; the bytes are returned either way, so the
    // picture can still be shown.
    result.installed =
        FileBytes::writeAtomic(customDir + "/" + CharacterImageSet::FileNames[static_cast<size_t>(*entry)],
                               result.bytes) == FileBytes::WriteOutcome::Written;
    return result;
}
