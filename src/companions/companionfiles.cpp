#include "companions/companionfiles.h"

#include "companions/companionnames.h"
#include "core/apppaths.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

std::string CompanionSource(const std::string &name, const std::string &executableDir)
{
    const fs::path dir(executableDir);
    const std::string installed = name == CompanionNames::Guard         ? CompanionNames::InstalledGuard
                                  : name == CompanionNames::MusicPlayer ? CompanionNames::InstalledMusicPlayer
                                                                        : name;
    for (const fs::path &candidate : {dir / name, dir.parent_path() / "libexec" / "deskpet" / installed}) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

bool InstallExecutable(const std::string &source, const std::string &target)
{
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(source, ec))
        return false;
    std::random_device entropy;
    const fs::path temporary = target + ".new" + std::to_string(entropy() % 1000000);
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec))
        return false;
    fs::permissions(temporary,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    ec);
    if (!ec)
        fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

std::string GuardExecutable(const AppPaths &paths)
{
    return paths.binDir + "/" + CompanionNames::Guard;
}

std::string MusicPlayerExecutable(const AppPaths &paths)
{
    return paths.binDir + "/" + CompanionNames::MusicPlayer;
}

bool WriteGuardExecutable(const AppPaths &paths, const std::string &executableDir)
{
    return InstallExecutable(CompanionSource(CompanionNames::Guard, executableDir), GuardExecutable(paths));
}

bool WriteMusicPlayerIfMissing(const AppPaths &paths, const std::string &executableDir)
{
    const std::string target = MusicPlayerExecutable(paths);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec)))
        return true;
    return InstallExecutable(CompanionSource(CompanionNames::MusicPlayer, executableDir), target);
}
