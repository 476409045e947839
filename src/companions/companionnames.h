#pragma once

// Image names the companion programs run under and are found by; Windows builds add ".exe".
namespace CompanionNames {
inline constexpr const char *Guard = "桌宠_守护";
inline constexpr const char *MusicPlayer = "桌宠_音乐";
// Names of the installed copies in <prefix>/libexec/deskpet, ASCII so that packaging tools handle them;
// the copies written into the run directory take the names above.
inline constexpr const char *InstalledGuard = "deskpet-guard";
inline constexpr const char *InstalledMusicPlayer = "deskpet-music";
// The guard's start option, followed by the process id of the pet that started it, the copy to watch.
inline constexpr const char *GuardPetOption = "--pet";
// File in binDir where the pet records, just before it ends on purpose, its process id, so the guard
// can tell an intended end (exit, restart) from a crash or a kill.
inline constexpr const char *IntendedEndFile = ".桌宠_正常结束";
} // namespace CompanionNames
