#pragma once

#include <QRect>

class QScreen;

// The toolkit lays windows out in logical pixels; the window system counts device pixels, each logical
// pixel being devicePixelRatio() of them across. A screen keeps its top left corner in both (a logical
// point p on it is at origin + (p - origin) x ratio on the root window), so screens side by side may
// leave gaps between their logical rectangles. These conversions are for the calls that go to the
// window system itself.
namespace DevicePixels {
// rect scaled by ratio, grown to every device pixel it partly covers.
QRect scaledOutward(const QRect &rect, qreal ratio);
// A rectangle in logical pixels of screen, with (0, 0) at its top left corner, in device pixels of the
// root window.
QRect onRoot(const QRect &rect, const QScreen &screen);
// A rectangle in the toolkit's global logical pixels, lying on screen, in device pixels of the root window.
QRect globalOnRoot(const QRect &rect, const QScreen &screen);
} // namespace DevicePixels
