#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

// The character's eleven animations, each a function from frame number to a painted picture.
namespace actions {

struct Sequence {
    QString name;     // file name without ".gif"
    QSize size;       // canvas in pixels
    int frames = 0;
    int delayCs = 10; // hundredths of a second per frame
    std::function<void(QPainter &, int frame)> paint;
};

// All eleven, in the order of the image set.
std::vector<Sequence> characterSequences();

// The frames of `sequence` as one-bit sprites with a dark silhouette edge.
std::vector<QImage> renderFrames(const Sequence &sequence);

} // namespace actions
