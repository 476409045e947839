#pragma once

#include <string>

struct AppContext;

// What StartMusicPlayer did; message is the text the caller shows to the user, empty when there is none.
struct MusicStartResult {
    enum class Outcome { AlreadyRunning, Started, Failed };
    Outcome outcome = Outcome::Failed;
    std::string message;
};

// Starts the music player ("桌宠_音乐" in binDir) unless that one runs (a player of another folder's copy
// does not count): writes its file first when none is
// there (copied from beside the pet's executable, found in executableDir), then starts it in a session of
// its own. Blocks for the start (well under a second), so it is meant for a worker thread of the caller;
// touches no widget. A failed start reports "音乐插件出错了!" for the caller to show.
MusicStartResult StartMusicPlayer(const AppContext &context, const std::string &executableDir);
