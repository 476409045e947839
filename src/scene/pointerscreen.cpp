/*
 * Takes a reported position back to device pixels with the reporting screen's scale, then into
 * logical pixels of the screen whose device rectangle holds it.
 */
#include "scene/pointerscreen.h"

#include <QGuiApplication>
#include <QRectF>
#include <QScreen>

namespace PointerScreen {

Position truePosition(QPointF global, const QScreen *reportedBy)
{
    if (!reportedBy)
        return {global, nullptr};
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return {global, reportedBy};
    const QPointF ownOrigin = reportedBy->geometry().topLeft();
    // Reported by a scale 1 screen at 0, x = 2120 is device 2120; a scale 2 screen at 1920 makes
    // it 200 / 2 + 1920 = 2020.
    const QPointF device = (global - ownOrigin) * reportedBy->devicePixelRatio() + ownOrigin;
    for (const QScreen *s : screens) {
        const QPointF origin = s->geometry().topLeft();
        const QRectF onRoot(origin, QSizeF(s->geometry().size()) * s->devicePixelRatio());
        if (onRoot.contains(device))
            return {s == reportedBy ? global : (device - origin) / s->devicePixelRatio() + origin, s};
    }
    return {global, reportedBy};
}

} // namespace PointerScreen
