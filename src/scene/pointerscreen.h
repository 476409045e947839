#pragma once

#include <QPointF>

class QScreen;

// While a button is held, the window pressed gets the pointer's moves over every monitor, but the toolkit
// reckons their global position with the pressed window's own scale factor. A screen keeps its top left
// corner in logical and device pixels alike, so the device pixel under the pointer, and from it the
// logical point of the monitor really under it, can be worked out again.
namespace PointerScreen {
struct Position {
    QPointF global;              // logical pixels of the monitor under the pointer
    const QScreen *on = nullptr; // that monitor; only compared, never used (it may be gone)
};
// global: a position the toolkit reported to a window on reportedBy. The same position when the pointer
// is on reportedBy or every monitor has the same scale factor.
Position truePosition(QPointF global, const QScreen *reportedBy);
} // namespace PointerScreen
