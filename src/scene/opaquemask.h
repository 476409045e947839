#pragma once

#include <QRect>

#include <vector>

class QImage;

// A pixel counts as part of a picture, for clicks and for the window's shape, from half opacity on.
inline constexpr int OpaqueAlpha = 128;

// Where a drawn picture is opaque, as rectangles from its top-left corner: exactly (for a bounding
// shape, which is all X shows without a compositing manager) and in coarse tiles (for the input
// shape, so clicks a few pixels off still reach the picture and the shape stays short).
struct OpaqueMask {
    std::vector<QRect> exact;
    std::vector<QRect> tiles;
    int tileSize = 0;
};

// The mask of image (ARGB32, premultiplied or not) with tiles of tileSize pixels, clipped to the image.
OpaqueMask MakeOpaqueMask(const QImage &image, int tileSize);
