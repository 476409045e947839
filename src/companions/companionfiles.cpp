/*
 * Finds the companion programs shipped with the pet and copies them into binDir, where they are
 * run from. CompanionSource picks the file to copy and InstallExecutable writes it. The guard is
 * rewritten on each call, while the music player is written only when its place is free.
 */
#include "companions/companionfiles.h"

#include "companions/autostart.h"
#include "companions/companionnames.h"
#include "core/apppaths.h"
#include "core/fileproblems.h"
#include "platform/filebytes.h"
#include "platform/fileproblemkind.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string CompanionSource(const std::string &name, const std::string &executableDir)
{
    // For /usr/bin the guard is looked for as /usr/bin/桌宠_守护, then as
    // /usr/libexec/deskpet/deskpet-guard. The folder must come without a trailing slash, or
    // parent_path would strip only that slash.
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

bool InstallExecutable(const std::string &source, const std::string &target, FileProblems *problems)
{
    // Our companions are a few hundred kilobytes; anything far larger is not one of them.
    constexpr std::size_t MaxExecutableBytes = 256u << 20;
    // An empty source, which CompanionSource returns when it finds nothing, ends here like an
    // unreadable file: the result is false, the target stays untouched and problems hears nothing.
    const std::optional<std::string> bytes = source.empty() ? std::nullopt : FileBytes::read(source, MaxExecutableBytes);
    if (!bytes)
        return false;
    const FileBytes::WriteOutcome written = FileBytes::writeAtomic(target, *bytes, 0755);
    if (written != FileBytes::WriteOutcome::Written && problems)
        problems->report({ProblemOfWrite(written), target, {}});
    return written == FileBytes::WriteOutcome::Written;
}

void RemoveInterruptedCompanionWrites(const AppPaths &paths)
{
    // The paths come from the same functions the writers use, so the cleanup looks beside the
    // files actually written. The autostart entry lies outside binDir.
    for (const std::string &file : {GuardExecutable(paths), MusicPlayerExecutable(paths),
                                    paths.binDir + "/" + CompanionNames::IntendedEndFile, AutostartEntryPath()})
        FileBytes::removeInterruptedWrites(file);
}

std::string GuardExecutable(const AppPaths &paths)
{
    return paths.binDir + "/" + CompanionNames::Guard;
}

std::string MusicPlayerExecutable(const AppPaths &paths)
{
    return paths.binDir + "/" + CompanionNames::MusicPlayer;
}

bool WriteGuardExecutable(const AppPaths &paths, const std::string &executableDir, FileProblems *problems)
{
    return InstallExecutable(CompanionSource(CompanionNames::Guard, executableDir), GuardExecutable(paths), problems);
}

bool WriteMusicPlayerIfMissing(const AppPaths &paths, const std::string &executableDir, FileProblems *problems)
{
    const std::string target = MusicPlayerExecutable(paths);
    std::error_code ec;
    // symlink_status does not follow links, so even a link to a missing file counts as present and
    // is not replaced.
    if (fs::exists(fs::symlink_status(target, ec)))
        return true;
    return InstallExecutable(CompanionSource(CompanionNames::MusicPlayer, executableDir), target, problems);
}
