#pragma once

#include <string>

// Whether the X11 display a program is about to use can be opened. The toolkit aborts the process with a
// message of its own when it cannot open its display; asked first, a program can say in its own words what
// it needs and end with a status of its own.

struct DisplayCheck {
    bool usable = false;
    // The display that was tried; empty when none was named.
    std::string display;
    // Why it cannot be used, for the user after the program's name: "needs an X11 display, and ..."
    // (empty when usable).
    std::string problem;
};

// Opens and closes a connection to display (empty: none is named, which is unusable). A display that does not answer within
// timeoutMs (an unreachable remote host) counts as unusable; the attempt is then left to end with the
// process, which is meant to end at once.
DisplayCheck CheckX11Display(const std::string &display, int timeoutMs = 10000);

// Whether the toolkit will open an X11 display: the platform named on the command line ("-platform") or
// in QT_QPA_PLATFORM is "xcb" (with or without options), or none is named outside a Wayland session.
bool UsesX11Display(int argc, char **argv);
// The display the toolkit will open: the value of "-display" on the command line, else $DISPLAY.
std::string DisplayToOpen(int argc, char **argv);
