#include "scene/opaquemask.h"

#include <QImage>

#include <map>
#include <utility>

namespace {

// Rectangles covering the set cells of a grid, row runs merged downwards where they line up.
// isSet(column, row) is asked for every cell: a plain callable, inlined, as a mask is made of every
// pixel of every frame when a pet takes up a new action.
template <typename IsSet>
std::vector<QRect> coverCells(int columns, int rows, int cell, const IsSet &isSet)
{
    std::vector<QRect> done;
    std::map<std::pair<int, int>, QRect> open; // run (first, end) -> rectangle still growing
    for (int row = 0; row <= rows; ++row) {
        std::map<std::pair<int, int>, QRect> next;
        if (row < rows) {
            int col = 0;
            while (col < columns) {
                if (!isSet(col, row)) {
                    ++col;
                    continue;
                }
                const int first = col;
                while (col < columns && isSet(col, row))
                    ++col;
                const auto key = std::make_pair(first, col);
                auto it = open.find(key);
                if (it != open.end()) {
                    it->second.setBottom(it->second.bottom() + cell);
                    next.emplace(key, it->second);
                    open.erase(it);
                } else {
                    next.emplace(key, QRect(first * cell, row * cell, (col - first) * cell, cell));
                }
            }
        }
        for (auto &[key, rect] : open)
            done.push_back(rect);
        open = std::move(next);
    }
    return done;
}

} // namespace

OpaqueMask MakeOpaqueMask(const QImage &image, int tileSize)
{
    const int width = image.width(), height = image.height();
    // Each pixel's alpha is read once, row by row.
    std::vector<char> opaque(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *out = opaque.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            out[x] = qAlpha(row[x]) >= OpaqueAlpha;
    }
    const auto isOpaque = [&](int x, int y) {
        return opaque[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
    };
    OpaqueMask mask;
    mask.tileSize = tileSize;
    mask.exact = coverCells(width, height, 1, isOpaque);
    const int columns = (width + tileSize - 1) / tileSize, rows = (height + tileSize - 1) / tileSize;
    std::vector<char> cells(static_cast<size_t>(columns * rows), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isOpaque(x, y))
                cells[static_cast<size_t>((y / tileSize) * columns + x / tileSize)] = 1;
    mask.tiles = coverCells(columns, rows, tileSize, [&](int c, int r) { return cells[static_cast<size_t>(r * columns + c)] != 0; });
    for (QRect &tile : mask.tiles)
        tile = tile.intersected(QRect(QPoint(0, 0), image.size()));
    return mask;
}
