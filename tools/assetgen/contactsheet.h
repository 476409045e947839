#pragma once

#include <QImage>
#include <QString>
#include <vector>

// A review sheet: one labelled row per animation with every frame side by side.
namespace contactsheet {

struct Row {
    QString label;
    std::vector<QImage> frames;
};

// The sheet on a light background, each frame in a cell with a thin border.
QImage render(const std::vector<Row> &rows);

// Every frame of `frames` side by side on `background`, enlarged by `factor` (previews).
QImage strip(const std::vector<QImage> &frames, const QColor &background, int factor);

} // namespace contactsheet
