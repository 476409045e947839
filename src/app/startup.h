#pragma once

// Program entry: enforces the single instance, prepares the folders and files, loads the main window
// and runs the event loop. Returns the loop's exit code; a second copy exits with 0.
int RunProgram(int argc, char **argv);
