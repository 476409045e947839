#pragma once

#include <QColor>
#include <QImage>

// Helpers that turn a freshly painted picture into a sprite with one-bit transparency.
namespace raster {

// A transparent ARGB32_Premultiplied canvas of the given size.
QImage newCanvas(int width, int height);

// Every pixel becomes fully opaque (alpha >= 128, colour un-premultiplied) or fully transparent.
// With outline valid, every transparent pixel that touches an opaque one (4-neighbourhood) becomes
// the outline colour, so the silhouette ends in a dark edge on any background. Returns ARGB32.
QImage toSprite(const QImage &painted, QColor outline = QColor());

// Nearest-neighbour enlargement, for previews.
QImage enlarge(const QImage &image, int factor);

} // namespace raster
