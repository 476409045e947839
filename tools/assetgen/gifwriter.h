#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// Encodes an animation as a looping GIF89a in the layout the program's pictures share:
// a 256-entry global colour table whose entry 0 is transparent, a NETSCAPE2.0 loop count of 0,
// and before every frame a graphic control extension with disposal 2 (restore to background),
// the frame delay and transparent index 0. The first frame covers the canvas; each later frame is
// the smallest rectangle that turns the disposed canvas into the wanted picture.
namespace gif {

struct Animation {
    std::vector<QImage> frames; // same size, ARGB32 with alpha 0 or 255 only
    int delayCs = 10;           // delay per frame in hundredths of a second
};

// The GIF file, or an empty array when the frames are inconsistent (sizes differ, none given).
// Frames with more than 255 colours are reduced by a weighted median cut over all frames.
QByteArray encode(const Animation &animation);

} // namespace gif
