// A file dropped on the customisation window: the input up to its first zero byte is the file's name
// (any bytes a file system allows, also broken UTF-8 and partial action words), the rest its content.
// The action word is searched in the name, the file is written under that name in a scratch folder and
// installed from there into a custom folder, as the drop handler does.

#include "core/characterimageset.h"
#include "offscreengui.h"
#include "scene/customimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path scratch;

// A name the file system accepts: no '/', not empty, not "." or "..", short enough for one component.
std::string fileName(std::string_view name)
{
    std::string out(name.substr(0, 200));
    for (char &c : out)
        if (c == '/')
            c = '_';
    if (out.empty() || out == "." || out == "..")
        out.insert(0, "x");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    StartOffscreenGui("fuzz_customimage");
    char folder[] = "/tmp/fuzz_customimage-XXXXXX"; // ASCII only: no action word from the folder
    if (!mkdtemp(folder))
        std::abort();
    scratch = folder;
    fs::create_directories(scratch / "dropped");
    fs::create_directories(scratch / "custom");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view name = input.substr(0, zero);
    const std::string content(zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1));

    const auto entry = CustomImageEntry(name);
    if (entry && (*entry < 0 || *entry >= CharacterImageSet::Count))
        __builtin_trap();
    // Action words are whole UTF-8 characters: ASCII folders and extensions around a name, whatever its
    // bytes, neither make nor break one.
    const std::string wrapped = "/home/user/Pictures/" + std::string(name) + ".gif";
    if (CustomImageEntry(wrapped) != entry)
        __builtin_trap();

    const std::string file = fileName(name);
    const fs::path dropped = scratch / "dropped" / file;
    {
        std::ofstream out(dropped, std::ios::binary | std::ios::trunc);
        if (!out)
            return 0; // a name the file system refuses cannot be dropped
        out << content;
    }
    const std::string customDir = (scratch / "custom").string();
    const auto fileEntry = CustomImageEntry(file);
    const auto installed = InstallCustomImage(dropped.string(), customDir);
    // Installed exactly when the name holds an action word, whatever the content; then the custom
    // folder's file of that entry holds the dropped bytes.
    if (installed.has_value() != fileEntry.has_value())
        __builtin_trap();
    if (installed) {
        if (installed->entry != *fileEntry || !installed->installed || installed->bytes != content)
            __builtin_trap();
        const fs::path target = scratch / "custom" / CharacterImageSet::FileNames[static_cast<size_t>(installed->entry)];
        std::ifstream in(target, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (stored != content)
            __builtin_trap();
        fs::remove(target);
    }
    fs::remove(dropped);
    return 0;
}
