#pragma once

#include "core/cursorconfiner.h"

#include <memory>

// The confiner of this platform, connected to the default display; never null (one whose
// canConfineCursor() is false when there is no display).
std::unique_ptr<CursorConfiner> CreateCursorConfiner();
