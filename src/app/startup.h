#pragma once

// Program entry: enforces the single instance, prepares the folders and files, loads the main window
// and runs the event loop. Returns the loop's exit code; a second copy exits with 0, also when it is asked
// to end while its warning shows. Without an X11 display it says so on standard error and returns 1.
int RunProgram(int argc, char **argv);
