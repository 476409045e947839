#pragma once

#include "core/cursorconfiner.h"

#include <memory>

class QScreen;

// The confiner of this platform, connected to the default display. The rules give it rectangles in
// logical pixels of the screen the pets live on; it holds the pointer on the device pixels of the
// root window those cover.
class SystemCursorConfiner : public CursorConfiner {
public:
    // The screen confine()'s rectangles lie on, (0, 0) being its top left corner; read here, on the
    // window thread, and used by confine() on any thread. Call it again when the screen moves or changes
    // its scale. Until the first call, rectangles are in root window pixels.
    virtual void setScreen(const QScreen &screen) = 0;
};

// Never null: one whose canConfineCursor() is false when there is no display.
std::unique_ptr<SystemCursorConfiner> CreateCursorConfiner();
