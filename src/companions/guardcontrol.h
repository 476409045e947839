#pragma once

#include <string>

struct AppContext;
struct AppPaths;

// Switching the guard program on and off. The guard ("桌宠_守护" in binDir) watches the pet and starts it
// again when it was killed or crashed; it leaves it ended when the pet recorded an intended end first.

// A guard is ours when it runs from this run directory's binDir: copies of the program in other folders
// have guards of the same name, which these functions never count or touch.

// Turns the guard on: guardEnabled = 1, "桌宠守护" = "1", and starts the guard, telling it this process's
// id, unless ours runs already. The guard runs in a session of its own and outlives the pet.
void StartGuard(AppContext &context);
// Turns the guard off: guardEnabled = 0, "桌宠守护" = "0", and ends our running guard, if any.
void StopGuard(AppContext &context);
// The part of ending the program on purpose that needs no window: records the intended end and ends our
// running guard, if any. The switch keeps its value, so the next start brings the guard back. The caller
// then ends the process (at once, or through the event loop).
void StopGuardForExit(const AppPaths &paths);
// Records in binDir that this process is about to end on purpose (see CompanionNames::IntendedEndFile).
void RecordIntendedEnd(const AppPaths &paths);
