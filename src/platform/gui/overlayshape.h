#pragma once

#include <QRect>
#include <QRegion>

#include <cstddef>
#include <vector>

class QWindow;

// The shape of a see-through overlay window: where it takes clicks and, without a compositing manager,
// where it is drawn at all. Rectangles are in the window's logical pixels; each covers every device pixel
// it touches, and only the part inside the window counts. Every call does nothing where the window
// system has no shapes (isSupported() false).
namespace OverlayShape {
// Whether shapes can be set (an X11 display with the shape extension).
bool isSupported();
// Whether a compositing manager blends translucent windows with what lies below them. Without one an
// ARGB window shows black wherever it is drawn, so it needs a bounding shape from its pictures.
bool compositingActive();
// Clicks inside rects reach the window; everywhere else they go to the windows below. No rects: none.
// With paintedNext (what the window paints right after this call), the shape is sent with that paint;
// without, at once.
void setInputShape(QWindow *window, const std::vector<QRect> &rects, const QRegion &paintedNext = {});
// The window is drawn only inside rects (no rects: nowhere), in place of before (the rectangles of the
// shape set last, none at first). paintedNext is what the window paints right after this call (logical
// pixels): when it holds all that the new shape uncovers, that is not painted a second time on the
// window system's request; the shape is sent with that paint (without one, at once). beforeEnds and
// ends, where given, tell where each picture's rectangles end in before and in rects (see ShapeChange).
void setBoundingShape(QWindow *window, const std::vector<QRect> &before, const std::vector<QRect> &rects,
                      const QRegion &paintedNext = {}, const std::vector<std::size_t> &beforeEnds = {},
                      const std::vector<std::size_t> &ends = {});
// The window is drawn everywhere again.
void clearBoundingShape(QWindow *window);
// The window takes clicks everywhere again (within its bounding shape, where it has one).
void clearInputShape(QWindow *window);
// Whether the window system has handled every shape sent so far. Without a compositing manager a new
// shape costs the X server most of its work; while it is behind, the overlay holds its next picture and
// shape back instead of piling more on.
bool serverCaughtUp();
} // namespace OverlayShape
