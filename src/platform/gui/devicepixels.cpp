/*
 * Converts logical rectangles to device pixels on the root window: globalOnRoot makes a rectangle
 * relative to its screen, onRoot scales it and adds the screen's corner, which is itself not
 * scaled.
 */
#include "platform/gui/devicepixels.h"

#include <QScreen>

#include <cmath>

namespace DevicePixels {

QRect scaledOutward(const QRect &rect, qreal ratio)
{
    if (rect.isEmpty())
        return {};
    // Most screens: nothing to scale. Shapes convert every rectangle of every picture at every step.
    if (ratio == 1.0)
        return rect;
    // At ratio 1.5, left 1 and width 1 cover 1.5 to 3, giving left 1 and width 2.
    const int left = static_cast<int>(std::floor(rect.left() * ratio));
    const int top = static_cast<int>(std::floor(rect.top() * ratio));
    // Left plus width is used because QRect::right() lies one pixel short of the edge.
    const int right = static_cast<int>(std::ceil((rect.left() + rect.width()) * ratio));
    const int bottom = static_cast<int>(std::ceil((rect.top() + rect.height()) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

QRect onRoot(const QRect &rect, const QScreen &screen)
{
    return scaledOutward(rect, screen.devicePixelRatio()).translated(screen.geometry().topLeft());
}

QRect globalOnRoot(const QRect &rect, const QScreen &screen)
{
    const QPoint origin = screen.geometry().topLeft();
    return onRoot(rect.translated(-origin), screen);
}

} // namespace DevicePixels
