#pragma once

#include "platform/processes.h"

#include <string>

struct AppPaths;

// Starts a helper in a session of its own that waits until the process oldProcess has ended, then starts
// executable (no arguments) in workingDir. It waits at most max(count - 1, 5) seconds (count below 1
// counts as 2): long enough that the new copy never finds the old one still holding the single-instance
// lock, short enough that a process that does not end does not stop the restart. No shell parses any
// path: the paths reach the helper as arguments. Returns whether the helper started.
bool StartRestartHelper(const std::string &executable, const std::string &workingDir, ProcessId oldProcess,
                        int count);

// Restarts the program: when this process's executable is still found under its start-time name, starts
// the helper above for it (working folder: the run directory), then records an intended end for the guard
// and ends this process at once with exit code 0. Returns (false) only when the executable is gone or the
// helper could not be started; the program then keeps running, with no record of an intended end. The
// guard is not touched.
bool RestartProgram(const AppPaths &paths, int count = 0);
