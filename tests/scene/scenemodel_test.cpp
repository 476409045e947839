// The scene model: decoding, sizes, flips, frame timing, layers, hit tests, dirty areas, threads.

#include "scene/scenemodel.h"
#include "scenesupport/testimages.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <thread>

namespace {

using TestImages::canvas;

// Drives a SceneModel with pictures encoded in memory and checks what it reports: sizes, current
// frames, painted pixels, hit tests, opaque shapes and dirty areas. The fixture's model reads its
// time from now, so a test moves time by assigning now and then calling advance(). render() paints
// the scene from its origin onto a clear image, so scene coordinates are image pixels there. Tests
// that need a model of their own build one without that clock.
class SceneModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestImages::ensureApplication(); }

    // Declared before model because members are initialised in order: the clock lambda reads now,
    // which has its value by the time the model is built. A 100 ms frame played from here is due
    // at 1100.
    std::int64_t now = 1000;
    SceneModel model{[this] { return now; }};

    // A 90 x 60 picture, transparent except a red block in its left half's top-left corner.
    static std::string asymmetricPng() { return TestImages::encode(canvas({90, 60}, {0, 0, 30, 20}, Qt::red), "PNG"); }

    // Three frames of 10 x 10, each a different colour, with the given delays.
    static std::string threeFrameGif(std::vector<int> delays = {100, 100, 100})
    {
        return TestImages::gif({canvas({10, 10}, {0, 0, 10, 10}, Qt::red), canvas({10, 10}, {0, 0, 10, 10}, Qt::green),
                                canvas({10, 10}, {0, 0, 10, 10}, Qt::blue)},
                               delays);
    }

    QImage render(QSize size = {200, 200})
    {
        QImage out(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so the checks for alpha 0 only mean something
        // after this fill.
        out.fill(Qt::transparent);
        QPainter painter(&out);
        model.paint(painter, out.rect());
        return out;
    }
};

TEST_F(SceneModelTest, DecodesGifFramesAndKeepsTransparency)
{
    const int id = model.createObject(0, 0, true);
    const std::string gif = TestImages::gif({canvas({20, 10}, {0, 0, 5, 5}, Qt::red), canvas({20, 10}, {5, 0, 5, 5}, Qt::blue)},
                                            {100, 200});
    model.setPicture(id, gif);
    EXPECT_EQ(model.frameCount(id), 2);
    EXPECT_EQ(model.width(id), 20);
    EXPECT_EQ(model.height(id), 10);
    EXPECT_EQ(model.currentFrame(id), 0);
    const QImage shot = render();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(qAlpha(shot.pixel(15, 8)), 0); // transparent index stays transparent
}

TEST_F(SceneModelTest, PngKeepsAlphaOtherFormatsKeyOnTopLeftPixel)
{
    const int png = model.createObject(0, 0, true);
    model.setPicture(png, TestImages::encode(canvas({10, 10}, {5, 5, 5, 5}, Qt::blue), "PNG"));
    QImage opaque(10, 10, QImage::Format_RGB32);
    // RGB32 stores no alpha, so transparency seen later can only come from keying on pixel (0, 0),
    // which this fill sets and the green block below leaves alone.
    opaque.fill(QColor(150, 1, 150));
    QPainter(&opaque).fillRect(QRect(0, 5, 5, 5), Qt::green);
    const int bmp = model.createObject(20, 0, true);
    model.setPicture(bmp, TestImages::encode(opaque, "BMP"));
    const QImage shot = render();
    EXPECT_EQ(qAlpha(shot.pixel(1, 1)), 0);
    EXPECT_EQ(shot.pixelColor(7, 7), QColor(Qt::blue));
    EXPECT_EQ(qAlpha(shot.pixel(21, 1)), 0);                // the key colour became transparent
    EXPECT_EQ(shot.pixelColor(21, 7), QColor(Qt::green));   // other colours stay
}

TEST_F(SceneModelTest, EmptyOrBrokenBytesShowNothing)
{
    const int id = model.createObject(5, 5, true);
    // A valid picture comes first, so the empty bytes must take away something already shown. Its
    // red block covers (6, 6), which would still be hit if the old picture stayed.
    model.setPicture(id, asymmetricPng());
    for (const std::string &bytes : {std::string(), std::string("not a picture at all")}) {
        model.setPicture(id, bytes);
        EXPECT_EQ(model.width(id), 0);
        EXPECT_EQ(model.height(id), 0);
        EXPECT_EQ(model.objectAt({6, 6}), 0);
    }
    EXPECT_EQ(model.x(id), 5);
}

TEST_F(SceneModelTest, PicturesPastTheSizeBoundShowNothingEvenRotatedAndOutlined)
{
    // shown is the expected outcome. Turned by 30 degrees, the 3 x 196608 sliver needs a box of
    // about 98307 x 170269 pixels, which at four bytes each is the 67 GB. A side of exactly
    // MaxSide is still accepted, one more is not.
    struct Case {
        QSize size;
        const char *format;
        bool shown;
    } cases[] = {
        {{3, 196608}, "BMP", false},  // a sliver that a rotation turns into a 67 GB mask
        {{Picture::MaxSide + 1, 2}, "PNG", false},
        {{Picture::MaxSide, 40}, "PNG", true},
    };
    for (const Case &c : cases) {
        const std::string bytes = TestImages::encode(TestImages::canvas(c.size, QRect(QPoint(0, 0), c.size), Qt::red), c.format);
        const int id = model.createObject(0, 0, true);
        model.setPicture(id, bytes);
        model.enableRotation(id, true);
        model.setAngle(id, 30);
        std::vector<QRect> tiles, bounding;
        model.opaqueAreas(16, tiles, &bounding);
        EXPECT_EQ(model.width(id) > 0, c.shown) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(!tiles.empty(), c.shown) << c.size.width() << "x" << c.size.height();
        // opaqueAreas() covers the whole scene, so an object left over from one case would put its
        // tiles into the next.
        model.deleteObject(id);
    }
}

TEST_F(SceneModelTest, IdenticalBytesAreDecodedOnce)
{
    const std::string gif = threeFrameGif();
    for (int i = 0; i < 50; ++i)
        model.setPicture(model.createObject(i, 0, true), gif);
    model.setPicture(model.createObject(0, 0, true), std::string(gif)); // another copy of the same bytes
    EXPECT_EQ(model.pictureCount(), 1u);
}

TEST_F(SceneModelTest, PicturesNoObjectShowsAreForgotten)
{
    // Masks made for the shapes hold their picture too: they must not keep it alive.
    const std::string red = threeFrameGif(), png = asymmetricPng();
    const int a = model.createObject(0, 0, true), b = model.createObject(100, 0, true);
    const auto shapes = [this] {
        std::vector<QRect> tiles, bounding;
        model.opaqueAreas(16, tiles, &bounding);
    };
    model.setPicture(a, red);
    model.setPicture(b, red);
    shapes();
    model.setPicture(a, png);
    shapes();
    EXPECT_EQ(model.pictureCount(), 2u); // b still shows the first
    EXPECT_EQ(model.droppedPictureCount(), 0u);
    model.setPicture(b, png);
    EXPECT_EQ(model.pictureCount(), 1u);
    EXPECT_EQ(model.droppedPictureCount(), 1u) << "the first, which no object shows any more";
    model.setPicture(a, red); // decoded again, and shown as before
    EXPECT_EQ(model.frameCount(a), 3);
    EXPECT_EQ(render().pixelColor(5, 5), QColor(Qt::red));
    model.deleteObject(a);
    shapes();
    EXPECT_EQ(model.pictureCount(), 1u);
    // No shapes() call follows, so the masks made for b have to let go of the picture with the
    // delete itself.
    model.deleteObject(b);
    EXPECT_EQ(model.pictureCount(), 0u);
}

TEST_F(SceneModelTest, ScaleRules)
{
    // Scales are in thousandths, each axis on its own: 90 * 333 / 1000 = 29.97 gives 29 and 60 *
    // 333 / 1000 = 19.98 gives 19. In the last three rows an axis of 0 or less keeps the 1000 it
    // started with, so (-5, 500) gives 90 x 30.
    struct Case { int sx, sy, width, height; };
    const Case cases[] = {
        {1000, 1000, 90, 60}, {500, 500, 45, 30}, {2000, 1500, 180, 90}, {333, 333, 29, 19}, // truncated
        {0, 0, 90, 60},       {-5, 500, 90, 30},  {1500, 0, 135, 60},
    };
    for (const Case &c : cases) {
        const int id = model.createObject(0, 0, true);
        model.setPicture(id, asymmetricPng());
        model.setScale(id, c.sx, c.sy);
        EXPECT_EQ(model.width(id), c.width) << c.sx << "," << c.sy;
        EXPECT_EQ(model.height(id), c.height) << c.sx << "," << c.sy;
    }
    // A value of 0 or less leaves the earlier scale in place.
    const int id = model.createObject(0, 0, true);
    model.setPicture(id, asymmetricPng());
    model.setScale(id, 2000, 2000);
    model.setScale(id, 0, -1);
    EXPECT_EQ(model.width(id), 180);
}

TEST_F(SceneModelTest, RotationChangesDrawnSizeOnlyWhenEnabledAndKeepsTheCentre)
{
    const int id = model.createObject(100, 100, true);
    model.setPicture(id, asymmetricPng());
    model.setAngle(id, 90);
    EXPECT_EQ(model.width(id), 90) << "rotation not enabled yet";
    model.enableRotation(id, true);
    EXPECT_EQ(model.width(id), 60);
    EXPECT_EQ(model.height(id), 90);
    // The unturned box at (100, 100) has its centre at 100 + 45 and 100 + 30. A 60 x 90 box around
    // that point starts at (115, 85), so x() and y() change although the object was not moved.
    EXPECT_EQ(model.x(id) + model.width(id) / 2, 145); // centre stays at (145, 130)
    EXPECT_EQ(model.y(id) + model.height(id) / 2, 130);
    model.setAngle(id, 45);
    EXPECT_EQ(model.width(id), 106); // 90 cos 45 + 60 sin 45 = 106.07
    EXPECT_EQ(model.height(id), 106);
    // A full turn reads the same as no turn, and x is back at exactly 100: rounding from the turns
    // before must not add up.
    model.setAngle(id, 360);
    EXPECT_EQ(model.width(id), 90);
    EXPECT_EQ(model.x(id), 100);
    // Moving a rotated object places its drawn box.
    model.setAngle(id, 90);
    model.move(id, 10, 20);
    EXPECT_EQ(model.x(id), 10);
    EXPECT_EQ(model.y(id), 20);
    // The box covers x 10..69 and y 20..109. The 30 x 20 block turns into 20 x 30 and lands on x
    // 50..69, y 20..49, which holds (65, 25) but not (15, 25).
    const QImage shot = render();
    // Clockwise quarter turn: the picture's top-left red block ends at the top right of the drawn box.
    EXPECT_EQ(shot.pixelColor(10 + 60 - 5, 20 + 5), QColor(Qt::red));
    EXPECT_EQ(qAlpha(shot.pixel(10 + 5, 20 + 5)), 0);
}

TEST_F(SceneModelTest, FlipModesMirrorThePicture)
{
    struct Case { int mode; QPoint red; QPoint clear; };
    const Case cases[] = {
        {0, {5, 5}, {85, 5}},
        {1, {85, 5}, {5, 5}},  // left-right
        {2, {5, 55}, {5, 5}},  // upside down
        {3, {85, 55}, {5, 5}}, // both
    };
    for (const Case &c : cases) {
        SceneModel fresh;
        const int id = fresh.createObject(0, 0, true);
        fresh.setPicture(id, asymmetricPng());
        // Mode 1 sends column x to 89 - x, so red columns 0..29 land on 60..89; mode 2 sends row y
        // to 59 - y, so rows 0..19 land on 40..59; mode 3 does both.
        fresh.setFlip(id, c.mode);
        EXPECT_EQ(fresh.flip(id), c.mode);
        QImage out(100, 100, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        fresh.paint(painter, out.rect());
        EXPECT_EQ(out.pixelColor(c.red), QColor(Qt::red)) << "mode " << c.mode;
        EXPECT_EQ(qAlpha(out.pixel(c.clear)), 0) << "mode " << c.mode;
        // The hit test follows the mirrored picture.
        EXPECT_EQ(fresh.objectAt(c.red), id) << "mode " << c.mode;
        EXPECT_EQ(fresh.objectAt(c.clear), 0) << "mode " << c.mode;
    }
}

TEST_F(SceneModelTest, PlayStepsByTheFramesOwnDelaysAndLoopsForever)
{
    const int id = model.createObject(0, 0, true);
    model.setPicture(id, threeFrameGif({100, 200, 300}));
    EXPECT_FALSE(model.isPlaying(id)) << "a new picture shows frame 0 still";
    // A loop count of 0 plays without end; the two zeros after it add no extra delay.
    model.play(id, 0, 0, 0);
    // advance() returns the time at which the next frame is due: 1000 + 100.
    EXPECT_EQ(model.advance(), 1100);
    struct Step { int at; int frame; };
    // A frame changes exactly when its time is up. From 1000 on, frame 0 lasts to 1100, frame 1 to
    // 1300, frame 2 to 1600, and the second pass goes on from there, with frame 1 at 1700.
    for (const Step s : {Step{1099, 0}, {1100, 1}, {1299, 1}, {1300, 2}, {1600, 0}, {1700, 1}}) {
        now = s.at;
        model.advance();
        EXPECT_EQ(model.currentFrame(id), s.frame) << "at " << s.at;
    }
    // One pass takes 100 + 200 + 300 = 600 ms, so ten passes later the same frame is due, after 30
    // frame changes within one advance().
    now = 1700 + 600 * 10; // ten more passes, caught up in one call
    model.advance();
    EXPECT_EQ(model.currentFrame(id), 1);
    EXPECT_TRUE(model.isPlaying(id));
}

TEST_F(SceneModelTest, LoopsStopOnTheLastFrameAndExtraDelaysAddUp)
{
    const int id = model.createObject(0, 0, true);
    model.setPicture(id, threeFrameGif());
    // Two passes of 300 ms end at 1600, so 1599 is the last moment at which the last frame is
    // still playing.
    model.play(id, 2, 0, 0);
    now += 599;
    model.advance();
    EXPECT_EQ(model.currentFrame(id), 2);
    EXPECT_TRUE(model.isPlaying(id));
    now += 1000;
    EXPECT_EQ(model.advance(), -1);
    EXPECT_EQ(model.currentFrame(id), 2);
    EXPECT_FALSE(model.isPlaying(id));

    // First frame +500 ms, every frame +50 ms: 650, 150, 150.
    now = 5000;
    // Playing again starts over from frame 0, though the object had stopped on frame 2. The times
    // count from 5000: 100 + 500 + 50 makes 5650, then 100 + 50 makes 5800.
    model.play(id, 0, 500, 50);
    now = 5649;
    model.advance();
    EXPECT_EQ(model.currentFrame(id), 0);
    now = 5650;
    model.advance();
    EXPECT_EQ(model.currentFrame(id), 1);
    now = 5800;
    model.advance();
    EXPECT_EQ(model.currentFrame(id), 2);
}

TEST_F(SceneModelTest, NextFrameWrapsAndNewPictureStopsPlayback)
{
    const int id = model.createObject(0, 0, true);
    model.setPicture(id, threeFrameGif());
    for (int expected : {1, 2, 0, 1}) {
        model.nextFrame(id);
        EXPECT_EQ(model.currentFrame(id), expected);
    }
    model.play(id, 0, 0, 0);
    model.setPicture(id, threeFrameGif({50, 50, 50}));
    EXPECT_EQ(model.currentFrame(id), 0);
    EXPECT_FALSE(model.isPlaying(id));
    // Time enough to expose a playback left running: 1000 ms are 20 steps of 50 ms, which would
    // end on frame 2.
    now += 1000;
    model.advance();
    EXPECT_EQ(model.currentFrame(id), 0);
}

TEST_F(SceneModelTest, HigherLayerIsDrawnAndHitAboveAndHiddenObjectsAreNeither)
{
    const int low = model.createObject(0, 0, true);
    const int high = model.createObject(0, 0, true);
    model.setPicture(low, TestImages::encode(canvas({20, 20}, {0, 0, 20, 20}, Qt::red), "PNG"));
    model.setPicture(high, TestImages::encode(canvas({20, 20}, {0, 0, 10, 20}, Qt::blue), "PNG"));
    model.setLayer(low, 2);
    model.setLayer(high, 1);
    EXPECT_EQ(render().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(model.objectAt({5, 5}), low);
    model.setLayer(high, 3);
    EXPECT_EQ(render().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(model.objectAt({5, 5}), high);
    EXPECT_EQ(model.objectAt({15, 5}), low) << "transparent pixels of the upper object let the lower one be hit";
    model.setVisible(high, false);
    EXPECT_EQ(render().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(model.objectAt({5, 5}), low);
    model.deleteObject(low);
    EXPECT_EQ(model.objectAt({5, 5}), 0);
    EXPECT_EQ(model.objectAt({500, 500}), 0);
    EXPECT_EQ(model.x(low), 0) << "unknown ids read as 0";
}

TEST_F(SceneModelTest, DirtyAreasCoverOldAndNewPlacesOnly)
{
    const int id = model.createObject(0, 0, true);
    model.setPicture(id, asymmetricPng());
    model.takeDirty();
    model.move(id, 100, 0);
    const std::vector<QRect> dirty = model.takeDirty();
    // The model may cut the areas into rectangles as it likes, so their union is compared; the
    // spot at (300, 300) guards against simply repainting everything.
    QRegion region;
    for (const QRect &r : dirty)
        region += r;
    EXPECT_TRUE(region.contains(QRect(0, 0, 90, 60)));
    EXPECT_TRUE(region.contains(QRect(100, 0, 90, 60)));
    EXPECT_FALSE(region.intersects(QRect(300, 300, 10, 10)));
    model.move(id, 100, 0);
    model.setFlip(id, 0);
    EXPECT_TRUE(model.takeDirty().empty()) << "no change, nothing to repaint";
    model.redrawArea(0, 0, 1920, 1080);
    EXPECT_EQ(model.takeDirty().front(), QRect(0, 0, 1920, 1080));
}

TEST_F(SceneModelTest, OpaqueAreasFollowThePictureNotItsBox)
{
    const int id = model.createObject(100, 50, true);
    model.setPicture(id, asymmetricPng()); // red block 30 x 20 at the top left of 90 x 60
    std::vector<QRect> tiles, exact;
    model.opaqueAreas(16, tiles, &exact);
    QRegion exactRegion, tileRegion;
    for (const QRect &r : exact)
        exactRegion += r;
    for (const QRect &r : tiles)
        tileRegion += r;
    EXPECT_EQ(exactRegion, QRegion(100, 50, 30, 20));
    EXPECT_TRUE(tileRegion.contains(QRect(100, 50, 30, 20)));
    // The squares are counted from the object's corner at (100, 50), not from the scene's: 30
    // pixels need two of them across and 20 need two down, hence 32 x 32.
    EXPECT_EQ(tileRegion.boundingRect(), QRect(100, 50, 32, 32));
    model.setVisible(id, false);
    tiles.clear();
    model.opaqueAreas(16, tiles, nullptr);
    EXPECT_TRUE(tiles.empty());
}

TEST_F(SceneModelTest, EachNewPictureGetsItsOwnShapeEvenWhereAnOldOneWasFreed)
{
    // Many pictures of the same size, shown one after another: the decoded ones nobody shows any more
    // are freed, and a new one may be placed where an old one was. Its shape must still be its own.
    const int id = model.createObject(0, 0, true);
    for (int i = 0; i < 150; ++i) {
        // Each i gives a block at its own place, inside the canvas: x is at most 59, the width at
        // most 16 and y at most 20. For i = 75 it is at (15, 10) and 15 wide, so a shape kept from
        // another picture never matches.
        const QRect block(i % 60, (i / 60) * 10, 10 + i % 7, 8);
        model.setPicture(id, TestImages::encode(canvas({90, 60}, block, Qt::red), "PNG"));
        std::vector<QRect> tiles, exact;
        model.opaqueAreas(16, tiles, &exact);
        QRegion shape;
        for (const QRect &r : exact)
            shape += r;
        ASSERT_EQ(shape, QRegion(block)) << "picture " << i;
        ASSERT_EQ(model.objectAt(block.topLeft()), id) << "picture " << i;
    }
}

TEST_F(SceneModelTest, OperationsFromOtherThreadsWhileTheWindowThreadPaints)
{
    SceneModel shared;
    const std::string gif = threeFrameGif({20, 20, 20});
    // Atomic because three workers and the painter use the model at once, and the callback may run
    // on any of them.
    std::atomic<int> changes{0};
    shared.setChangeCallback([&changes] { ++changes; });
    // Joining threads, so a failure inside the test is reported instead of ending the suite.
    std::jthread painter([&](std::stop_token stop) {
        QImage out(400, 400, QImage::Format_ARGB32_Premultiplied);
        while (!stop.stop_requested()) {
            shared.advance();
            shared.takeDirty();
            QPainter p(&out);
            shared.paint(p, out.rect());
            std::vector<QRect> tiles;
            shared.opaqueAreas(16, tiles, nullptr);
            shared.objectAt({5, 5});
        }
    });
    std::vector<std::jthread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&, t] {
            // Each worker deletes its odd-numbered objects and keeps 100 of 200, so three workers
            // leave 300.
            for (int i = 0; i < 200; ++i) {
                const int id = shared.createObject(t * 10, i, true);
                shared.setPicture(id, gif);
                shared.play(id, 0, 0, 0);
                shared.setFlip(id, i % 4);
                shared.move(id, i, t);
                shared.enableRotation(id, true);
                shared.setAngle(id, i);
                if (i % 2)
                    shared.deleteObject(id);
            }
        });
    // The workers finish first, so the painter is not asked to stop while changes are still
    // coming.
    for (auto &w : workers)
        w.join();
    painter.request_stop();
    painter.join();
    EXPECT_EQ(shared.objectCount(), 300);
    EXPECT_GT(changes.load(), 0);
    // The callback refers to changes, which was declared after shared and so is destroyed before
    // it.
    shared.setChangeCallback({});
}

TEST_F(SceneModelTest, AStepsChangesAreReportedOnceWhenItEnds)
{
    int changes = 0, steps = 0;
    model.setChangeCallback([&changes] { ++changes; });
    model.setStepCallback([&steps] { ++steps; });
    const int still = model.createObject(0, 0, true);
    model.setPicture(still, TestImages::encode(TestImages::canvas({10, 10}, {0, 0, 10, 10}, Qt::red), "PNG"));
    ASSERT_EQ(changes, 1);

    struct Case {
        const char *name;
        std::function<void()> during; // what happens between beginStep and endStep
        int changes, steps;
    };
    // The cases run in order on the same object, which goes to (7, 7) and then (1, 1), so each
    // move is a real change; a move to the place it already has would report nothing.
    const Case cases[] = {
        {"nothing changes, nothing plays", [] {}, 0, 0},
        {"moves", [&] { model.move(still, 5, 5); model.move(still, 7, 7); }, 0, 1},
        {"a nested step ends with the outer one",
         [&] { model.beginStep(); model.move(still, 1, 1); model.endStep(); }, 0, 1},
    };
    for (const Case &c : cases) {
        changes = steps = 0;
        model.beginStep();
        c.during();
        // Holds even after the nested endStep(): only the outermost end reports.
        EXPECT_EQ(steps, 0) << c.name;
        model.endStep();
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(steps, c.steps) << c.name;
    }

    // Something playing is no reason to report a step that changed nothing (a resting pet): its frames
    // are shown when due, not every step.
    const int playing = model.createObject(50, 0, true);
    model.setPicture(playing, threeFrameGif());
    model.play(playing, 0, 0, 0);
    changes = steps = 0;
    model.beginStep();
    model.endStep();
    EXPECT_EQ(steps, 0);

    // Outside a step every change is reported as before; without a step callback so is a step's end.
    model.move(still, 20, 20);
    EXPECT_EQ(changes, 1);
    // With no step callback set, the end of a step is reported through the change callback, which
    // takes changes from 1 to 2.
    model.setStepCallback({});
    model.beginStep();
    model.move(still, 30, 30);
    model.endStep();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(model.takeDirty().empty(), false);
    // model outlives this function, but the callback refers to the local changes, so it is removed
    // here.
    model.setChangeCallback({});
}

} // namespace
