#pragma once

#include <QRect>
#include <QRegion>

#include <cstddef>
#include <vector>

// What changes between two bounding shapes given as rectangles, and how to send the change.
//
// Without a compositing manager the X server repaints what a shape uncovers, rectangle by rectangle,
// clipping each one against every box of what stays visible around the shape. When many pictures move
// at once both counts grow with them, and that product is most of the server's work. Sent in two steps,
// first the rectangles that stay (what moved leaves the shape, against few boxes), then the moved ones
// added again, the repaint is done against the few boxes left; what the second step uncovers on the
// window itself is painted right after anyway.
struct ShapeChange {
    std::vector<QRect> kept;  // in both shapes
    std::vector<QRect> added; // in the new shape only; what the new shape uncovers lies within them
    std::size_t removed = 0;  // rectangles of the old shape only

    // With ends (where each part of a shape ends in its rectangles, a picture a part, the same parts in
    // the same order in both), parts are compared as wholes: a part that changed at all counts as
    // added. Without, or when the parts do not match, rectangles are compared one by one.
    static ShapeChange between(const std::vector<QRect> &before, const std::vector<QRect> &after,
                               const std::vector<std::size_t> &beforeEnds = {},
                               const std::vector<std::size_t> &afterEnds = {});

    // Whether the part inside window of every added rectangle lies wholly inside painted: then all
    // that the new shape uncovers is painted anyway.
    bool addedWithin(const QRegion &painted, const QRect &window) const;
    // Whether the kept rectangles and then the added ones cost the server less than the whole new shape.
    bool worthTwoSteps() const;
};
