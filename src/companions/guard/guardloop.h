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

// The running copy of the pet the guard should watch, or 0: a process started from target.executable.
// Copies of the same program started from elsewhere (another folder, another install, another user's
// tests) are not ours, however they are named.
ProcessId FindPet(const GuardTarget &target);
// The pet that announced itself when it started the guard (its process id, 0 for none), when it still runs
// under the pet's image name; otherwise 0. This is how the guard finds a pet whose executable lies outside
// its run directory (an installed program).
ProcessId AnnouncedPet(const GuardTarget &target, ProcessId announced);
// Takes the running pet's real executable and current folder into target.
void AdoptRunningPet(GuardTarget &target, ProcessId pet);
// Whether the pet recorded, before it ended, that it ended on purpose. Consumes the record.
bool EndedOnPurpose(const GuardTarget &target, ProcessId pet);

// Watches the pet until there is nothing left to watch: the announced one (see AnnouncedPet), else the
// first to show up within attachWait. A pet that crashed or was killed is started again
// after retryDelay; after maxRestarts starts within restartWindow the guard gives up. A pet that ended on
// purpose is not started again; the guard waits successorWait for a new copy (a restart) and watches that.
// Returns 0 when the pet ended on purpose or never showed up, 1 when the guard gave up.
int RunGuard(GuardTarget target, const GuardTiming &timing = {}, ProcessId announced = 0);
