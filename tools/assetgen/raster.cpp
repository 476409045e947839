/*
 * Makes transparent canvases, cuts finished paintings down to one-bit alpha and enlarges images.
 * Painting happens in premultiplied format, while toSprite works on a plain ARGB32 conversion, so
 * setting alpha to full there keeps the true colour.
 */
#include "raster.h"

namespace raster {

QImage newCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage toSprite(const QImage &painted, QColor outline)
{
    QImage image = painted.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xff000000u) : 0u;
    }
    if (!outline.isValid())
        return image;
    // Neighbours are looked up in this copy, which stays as it was when `image` is written.
    // Testing `image` itself would let a new edge pixel count as opaque and spread the outline
    // across the transparent area.
    const QImage solid = image;
    const QRgb edge = outline.rgba() | 0xff000000u;
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && qAlpha(solid.pixel(x, y)) != 0;
    };
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0
                && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                line[x] = edge;
        }
    }
    return image;
}

QImage enlarge(const QImage &image, int factor)
{
    return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

} // namespace raster
