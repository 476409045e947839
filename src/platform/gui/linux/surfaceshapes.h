#pragma once

#include <xcb/xcb.h>

// Between the overlay shapes and the overlay surfaces: a window with a surface inside gets its shapes
// through the surface's connection, so a shape and the picture painted right after it reach the server
// in the order they were made, and the exposures the shape causes reach the surface, which knows which
// of them the picture already covers.
namespace SurfaceShapes {
// The connection for the shapes of top-level window topLevel: the surface's when one draws inside it,
// else nullptr (the toolkit's connection is the one then).
xcb_connection_t *connectionFor(xcb_window_t topLevel);
// Whether the surface inside topLevel is told what it loses, from the next request on. Off around a
// shape whose uncovered part is painted right after it: the server makes no exposures for it, and the
// program reads none.
void setExposuresWanted(xcb_window_t topLevel, bool wanted);
} // namespace SurfaceShapes
