#pragma once

#include "companions/guard/guardtarget.h"
#include "platform/processes.h"

#include <chrono>

// How patient the guard is.
struct GuardTiming {
    std::chrono::milliseconds attachWait{10000};     // for the pet to show up when the guard starts
    std::chrono::milliseconds retryDelay{2000};      // between the pet's end and starting it again
    std::chrono::milliseconds successorWait{60000};  // for the new copy after an intended end (a restart)
    int maxRestarts = 3;                             // starts within restartWindow before giving up
    std::chrono::milliseconds restartWindow{60000};
};

// The running copy of the pet the guard should watch, or 0: among the processes with the pet's image name,
// the one started from target.executable; while that path is only a guess, else the first one. Copies of
// the same program started from elsewhere (another install, another user's tests) are not ours.
ProcessId FindPet(const GuardTarget &target);
// Takes the running pet's real executable and current folder into target.
void AdoptRunningPet(GuardTarget &target, ProcessId pet);
// Whether the pet recorded, before it ended, that it ended on purpose. Consumes the record.
bool EndedOnPurpose(const GuardTarget &target, ProcessId pet);

// Watches the pet until there is nothing left to watch. A pet that crashed or was killed is started again
// after retryDelay; after maxRestarts starts within restartWindow the guard gives up. A pet that ended on
// purpose is not started again; the guard waits successorWait for a new copy (a restart) and watches that.
// Returns 0 when the pet ended on purpose or never showed up, 1 when the guard gave up.
int RunGuard(GuardTarget target, const GuardTiming &timing = {});
