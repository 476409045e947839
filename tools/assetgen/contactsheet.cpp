/*
 * Lays out finished animation frames as flat RGB32 pictures for viewing. Each function first walks
 * the frames to find the canvas size, then walks them again with a QPainter to place them, so the
 * spacing in both passes has to agree. render makes a labelled grid of equal cells, while strip
 * sets the frames on one row and scales them through raster::enlarge.
 */
#include "contactsheet.h"

#include "raster.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace contactsheet {

QImage render(const std::vector<Row> &rows)
{
    constexpr int labelWidth = 150;
    constexpr int pad = 4;
    int cell = 0;
    size_t most = 0;
    for (const Row &row : rows) {
        most = std::max(most, row.frames.size());
        for (const QImage &f : row.frames)
            cell = std::max({cell, f.width(), f.height()});
    }
    // One cell size serves the whole sheet: the longest frame side plus 4 pixels at both ends, so
    // 64×48 frames give 72.
    cell += 2 * pad;
    const int width = labelWidth + int(most) * cell + pad;
    const int height = int(rows.size()) * (cell + pad) + pad;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0xf4, 0xf1, 0xec));
    QPainter g(&sheet);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    g.setFont(font);
    int y = pad;
    for (const Row &row : rows) {
        g.setPen(QColor(0x3a, 0x28, 0x36));
        g.drawText(QRect(pad, y, labelWidth - 2 * pad, cell), Qt::AlignVCenter | Qt::TextWordWrap,
                   row.label);
        for (size_t i = 0; i < row.frames.size(); ++i) {
            const QRect box(labelWidth + int(i) * cell, y, cell - 2, cell);
            g.fillRect(box, i % 2 ? QColor(0xe6, 0xe2, 0xdc) : QColor(0xec, 0xe8, 0xe2));
            const QImage &f = row.frames[i];
            g.drawImage(box.x() + (box.width() - f.width()) / 2, box.y() + (box.height() - f.height()) / 2, f);
            g.setPen(QColor(0x9a, 0x90, 0x88));
            g.drawText(box.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(i));
        }
        y += cell + pad;
    }
    return sheet;
}

QImage strip(const std::vector<QImage> &frames, const QColor &background, int factor)
{
    int w = 0, h = 0;
    for (const QImage &f : frames) {
        // The gap of 4 is in unscaled pixels, here and where x advances. Two 50×40 frames at
        // factor 2 give 216×96.
        w += f.width() + 4;
        h = std::max(h, f.height());
    }
    QImage out(w * factor, (h + 8) * factor, QImage::Format_RGB32);
    out.fill(background);
    QPainter g(&out);
    int x = 0;
    for (const QImage &f : frames) {
        g.drawImage(x * factor, 4 * factor, raster::enlarge(f, factor));
        x += f.width() + 4;
    }
    return out;
}

} // namespace contactsheet
