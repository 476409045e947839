#include "companions/autostart.h"

#include "platform/filebytes.h"
#include "platform/userdirs.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

std::string configHome()
{
    if (const char *dir = std::getenv("XDG_CONFIG_HOME"); dir && *dir == '/')
        return dir;
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

// The Exec value for one program path: quoted as the Exec rules want ("`$\ escaped inside the quotes,
// % doubled), then every backslash doubled again by the general string escaping of the file format.
std::string execValue(const std::string &path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

} // namespace

std::string AutostartEntryPath()
{
    return configHome() + "/autostart/deskpet.desktop";
}

bool CreateAutostartShortcut(const std::string &executable)
{
    std::string target = executable.empty() ? UserDirs::executablePath() : executable;
    // A program file replaced while running (an update) reads as "... (deleted)"; the new file is meant.
    constexpr std::string_view deleted = " (deleted)";
    if (executable.empty() && target.ends_with(deleted))
        target.erase(target.size() - deleted.size());
    if (target.empty() || target.front() != '/')
        return false;
    for (unsigned char c : target) {
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=澄禾若岚\n"
                              "Comment=Desktop pet\n"
                              "Exec=" + execValue(target) + "\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n";
    const std::string path = AutostartEntryPath();
    UserDirs::ensureDirectory(path.substr(0, path.find_last_of('/')));
    return FileBytes::writeAtomic(path, entry) == FileBytes::WriteOutcome::Written;
}

bool RemoveAutostartShortcut()
{
    std::error_code ec;
    std::filesystem::remove(AutostartEntryPath(), ec);
    return !std::filesystem::exists(std::filesystem::symlink_status(AutostartEntryPath(), ec));
}
