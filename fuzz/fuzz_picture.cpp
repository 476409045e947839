// Picture bytes (a custom character's GIF, any image) through the decoder and a scene object that
// shows them: played, advanced, painted, hit-tested and outlined.

#include "offscreengui.h"
#include "scene/picture.h"
#include "scene/scenemodel.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // libFuzzer calls this once before the first input, so the application is there for every
    // decode.
    StartOffscreenGui("fuzz_picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto picture = DecodePicture(bytes);
    // Frames and delays are parallel lists: a frame without its own delay would break playback.
    if (picture->frames.size() != picture->delaysMs.size())
        __builtin_trap();

    std::int64_t now = 0;
    // The model takes its time from this variable, so it moves only when the loop adds to it and
    // an input replays alike.
    SceneModel model([&now] { return now; });
    const int id = model.createObject(3, 4, true);
    model.setPicture(id, bytes);
    model.play(id, 0, 0, 0);
    model.setFlip(id, 1);
    model.enableRotation(id, true);
    model.setAngle(id, 30);
    QImage out(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int step = 0; step < 3; ++step) {
        // The clock reads 250, 500 and 750 at the three advances. The painter ends with each pass,
        // before the next one opens the same image.
        now += 250;
        model.advance();
        model.takeDirty();
        QPainter painter(&out);
        model.paint(painter, out.rect());
    }
    model.objectAt({5, 6});
    std::vector<QRect> tiles, bounding;
    model.opaqueAreas(16, tiles, &bounding);
    return 0;
}
