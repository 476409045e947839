#pragma once

#include "core/apppaths.h"
#include "core/characterimageset.h"
#include "core/ownedworker.h"
#include "core/pettable.h"
#include "core/random.h"
#include "core/settingsstore.h"
#include "core/wakesignal.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class Scene;
class PetUi;
class SoundPlayer;
class CursorConfiner;
class FileProblems;
class SerialWorker;
class Floors;


// Switches and flags: 0 or 1, read and written by several threads without a lock.
struct AppSettings {
    Shared32 forceDelete{0};
    Shared32 hourlyChime{0};
    Shared32 alwaysOnTop{0};
    Shared32 punishMode{0};
    Shared32 hungerMode{0};
    Shared32 autostart{0};
    Shared32 guardEnabled{0};
    Shared32 bowlWalking{0};
    Shared32 balloonShown{0};
    Shared32 firstRun{0};
    Shared32 steppedAside{0}; // hidden for a full-screen window: the behaviour waits
    Shared32 behaviourRunning{0}; // the pets live (StartBehaviour); ticks run only while set
    Shared32 allScreens{0};   // the pets roam every monitor ("所有屏幕")
};

// Primary-screen geometry the scene and the behaviour engine work in.
struct ScreenGeometry {
    Shared32 screenWidth{0};
    Shared32 screenHeight{0};
    Shared32 horizonY{0};
};

// The monitors of the pets' world while it is more than the primary screen (pets/floors.h reads and
// writes it); none = the primary screen above.
struct WorldMonitors {
    std::mutex lock;
    std::shared_ptr<const Floors> floors; // lock
};

// Start options that make a run reproducible (a test, a screencast); set before the first pet exists.
struct ReproducibleRun {
    Shared32 heldAction{0}; // an ActionKind every pet takes whenever it is free, and keeps; 0 = drawn
    Shared32 startX{-1};    // where the main pet appears; -1 = drawn
    Shared32 startY{0};     // the height it appears at, and falls from
};

// Full paths dropped on the bowl, oldest first. Guarded by eatQueueLock.
using EatQueue = std::deque<std::string>;

// Everything the program shares between its threads, owned by one object that start-up creates and
// passes to the routines, so a test can build a fresh one. Lock order: actionLock before sceneLock or
// eatQueueLock; in practice no path holds two at once.
struct AppContext {
    AppPaths paths;
    AppSettings settings;
    ScreenGeometry screen;
    WorldMonitors monitors;

    PetTable pets;            // sceneLock
    EatQueue eatQueue;        // eatQueueLock
    std::mutex sceneLock;
    std::mutex actionLock;
    std::mutex eatQueueLock;
    std::mutex attributeLock; // makes each change of the main pet's satiety or mood whole; taken alone

    Shared32 targetMarker{0}; // scene object id of the flight marker
    std::string eatingFile;   // the ticks' thread only

    CharacterImageSet images; // read-only once loaded
    RandomSource random;
    ReproducibleRun reproducible;
    Shared32 sizeSlider{10};  // the character-size slider; pets are drawn at sizeSlider x 100 per mille

    // Set up by start-up and the main window before the first pet exists; they outlive every thread
    // that uses them.
    SettingsStore *config = nullptr; // the configuration file
    Scene *scene = nullptr;
    PetUi *ui = nullptr;
    SoundPlayer *sounds = nullptr;
    CursorConfiner *cursor = nullptr; // holds the pointer during a punishment flight; none = not held
    FileProblems *problems = nullptr; // what the user is told about the program's files; none = not told
    // Where eaten files go to the trash or are destroyed, which can take long (a big folder): off the
    // thread that runs the ticks. None = on the eating thread itself.
    SerialWorker *fileDisposal = nullptr;

    // The threads go first (members are destroyed last to first), while everything they use is alive.
    // Whoever owns the windows they draw on joins them earlier still (MainWindow's destructor).
    OwnedWorker leftPressWorker;   // one left press on a pet at a time
    OwnedWorker screenShakeWorker; // the screen shake of a refused press
    OwnedWorker musicStartWorker;  // the music player's start
    WakeSignal behaviourWake; // a pet changed from outside: resting pets are looked at again at once
};
