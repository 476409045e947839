#pragma once

struct AppContext;

// The two ways the user ends the program.

// The settings panel's exit: starts the click sound, ends the guard (recording an intended end), waits
// for the settings still on their way to the file and ends the process at once with exit code 0, running no clean-up (the sound ends with it).
[[noreturn]] void ExitProgramFromPanel(AppContext &context);

// The customisation window's exit: ends the guard (recording an intended end), then the event loop ends
// with code 0 and the program cleans up as at any normal end.
void ExitProgramFromWindow(AppContext &context);
