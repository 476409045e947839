// The overlay widget's events: what the pets' handlers receive for presses, moves and keys.

#include "scene/scenemodel.h"
#include "scene/sceneview.h"
#include "../support/testapplication.h"
#include "../support/waituntil.h"
#include "scenesupport/testimages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

struct Recorder : SceneListener {
    std::vector<std::string> events;
    void objectLeftPressed(int id) override { events.push_back("press " + std::to_string(id)); }
    void objectLeftReleased(int id) override { events.push_back("release " + std::to_string(id)); }
    void objectRightPressed(int id) override { events.push_back("right " + std::to_string(id)); }
    void mouseMoved(int x, int y, int id) override
    {
        events.push_back("move " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(id));
    }
    void objectLeft(int id) override { events.push_back("leave " + std::to_string(id)); }
    static std::string name(SceneKey key)
    {
        switch (key) {
        case SceneKey::Left: return "left";
        case SceneKey::Right: return "right";
        case SceneKey::Up: return "up";
        case SceneKey::Down: return "down";
        }
        return "?";
    }
    void keyPressed(SceneKey key) override { events.push_back("key down " + name(key)); }
    void keyReleased(SceneKey key) override { events.push_back("key up " + name(key)); }
};

class SceneViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    SceneModel model;
    SceneView view{model};
    Recorder recorder;
    int pet = 0;

    void SetUp() override
    {
        view.resize(400, 300);
        view.setListener(&recorder);
        // A 40 x 40 object at (100, 100) whose left half is opaque.
        pet = model.createObject(100, 100, true);
        model.setPicture(pet, TestImages::encode(TestImages::canvas({40, 40}, {0, 0, 20, 40}, Qt::red), "PNG"));
    }

    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::NoButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(p), view.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    void key(QEvent::Type type, int qtKey, bool autoRepeat = false)
    {
        QKeyEvent event(type, qtKey, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&view, &event);
    }
};

TEST_F(SceneViewTest, PressesCountOnlyOnOpaquePixels)
{
    mouse(QEvent::MouseButtonPress, {105, 120}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {105, 120}, Qt::LeftButton);
    mouse(QEvent::MouseButtonPress, {130, 120}, Qt::LeftButton); // transparent half
    mouse(QEvent::MouseButtonPress, {110, 110}, Qt::RightButton);
    const std::string id = std::to_string(pet);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"press " + id, "release " + id, "right " + id}));
}

TEST_F(SceneViewTest, MovesReportTheObjectUnderTheCursorAndLeaving)
{
    const std::string id = std::to_string(pet);
    mouse(QEvent::MouseMove, {50, 50});
    mouse(QEvent::MouseMove, {110, 110});
    mouse(QEvent::MouseMove, {112, 111});
    mouse(QEvent::MouseMove, {135, 111}); // onto the transparent half: the pet is left
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"move 50,50 0", "move 110,110 " + id, "move 112,111 " + id,
                                                         "leave " + id, "move 135,111 0"}));
    recorder.events.clear();
    mouse(QEvent::MouseMove, {110, 110});
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(recorder.events.back(), "leave " + id);
}

TEST_F(SceneViewTest, ReleaseOffEveryPictureLetsThePressedObjectGo)
{
    const std::string id = std::to_string(pet);
    mouse(QEvent::MouseButtonPress, {105, 120}, Qt::LeftButton);
    model.move(pet, 300, 200); // the pet moved away under the held button
    mouse(QEvent::MouseButtonRelease, {105, 120}, Qt::LeftButton);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"press " + id, "release " + id}));
}

TEST_F(SceneViewTest, ArrowKeysAsVirtualKeyCodesAutoRepeatReleasesDropped)
{
    key(QEvent::KeyPress, Qt::Key_Left);
    key(QEvent::KeyPress, Qt::Key_Left, true);
    key(QEvent::KeyRelease, Qt::Key_Left, true);
    key(QEvent::KeyRelease, Qt::Key_Left);
    key(QEvent::KeyPress, Qt::Key_Right);
    key(QEvent::KeyRelease, Qt::Key_Right);
    key(QEvent::KeyPress, Qt::Key_F13); // no code: not reported
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"key down left", "key down left", "key up left",
                                                         "key down right", "key up right"}));
}

TEST_F(SceneViewTest, ChangesFromAnotherThreadArePaintedWithoutWaiting)
{
    view.show();
    int repaints = 0;
    QObject::connect(&view, &SceneView::repainted, [&repaints] { ++repaints; });
    std::thread([this] { model.move(pet, 10, 10); }).join();
    for (int i = 0; i < 50 && repaints == 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(repaints, 0);
}

TEST_F(SceneViewTest, AStepIsPaintedWhenItEndsAndHeldBackWhileTheGateIsShut)
{
    view.show();
    int repaints = 0;
    QObject::connect(&view, &SceneView::repainted, [&repaints] { ++repaints; });
    auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    settle();
    repaints = 0;

    // A step from the behaviour thread: its moves come as one repaint.
    std::thread([this] {
        model.beginStep();
        for (int x = 110; x <= 130; x += 2)
            model.move(pet, x, 100);
        model.endStep();
    }).join();
    settle();
    EXPECT_EQ(repaints, 1);

    // The window system still busy: nothing is painted, however many steps come; then all at once.
    bool ready = false;
    view.setPaintGate([&ready] { return ready; });
    repaints = 0;
    for (int x = 140; x <= 160; x += 10) {
        std::thread([this, x] {
            model.beginStep();
            model.move(pet, x, 100);
            model.endStep();
        }).join();
        settle();
    }
    EXPECT_EQ(repaints, 0);
    ready = true;
    settle();
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(model.x(pet), 160);
    view.setPaintGate({});
}

TEST_F(SceneViewTest, AHiddenViewPaintsNothingUntilShownAgain)
{
    view.show();
    int repaints = 0;
    QRegion painted;
    QObject::connect(&view, &SceneView::repainted, [&](const QRegion &region) {
        ++repaints;
        painted += region;
    });
    auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    settle();
    view.hide();
    repaints = 0;
    std::thread([this] {
        model.beginStep();
        model.move(pet, 200, 150);
        model.endStep();
    }).join();
    model.move(pet, 250, 150); // and a change from outside a step
    settle();
    EXPECT_EQ(repaints, 0);

    view.show();
    settle();
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(painted.contains(QRect(250, 150, 40, 40))) << "the pet's new place is painted";
    EXPECT_TRUE(painted.contains(QRect(100, 100, 40, 40))) << "its old place is cleared";
}

TEST_F(SceneViewTest, AStepperRunsInTheClocksWakeUpsAndItsChangesArePaintedInTheSameOne)
{
    view.show();
    auto settle = [](int ms) {
        for (int i = 0; i < ms / 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    settle(50);
    int steps = 0, calls = 0;
    QElapsedTimer sinceStep;
    std::vector<int> stepsAtRepaint;
    QObject::connect(&view, &SceneView::repainted, [&] { stepsAtRepaint.push_back(steps); });
    constexpr int Steps = 5;
    view.setStepper([&]() -> std::int64_t {
        ++calls;
        if (steps > 0 && sinceStep.elapsed() < 20)
            return 20 - sinceStep.elapsed(); // woken early
        sinceStep.start();
        if (steps == Steps)
            return -1; // nothing due until woken
        ++steps;
        model.beginStep();
        model.move(pet, 100 + 10 * steps, 100);
        model.endStep();
        view.wake(); // a notice from within the step adds no wake-up
        return 20;
    });
    view.wake();
    settle(400);
    // Each step painted in the wake-up that made it: no paint, and no wake-up, of its own.
    EXPECT_EQ(steps, Steps);
    EXPECT_EQ(calls, Steps + 1) << "woken early";
    EXPECT_EQ(stepsAtRepaint, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(model.x(pet), 150);

    // Nothing due: the clock sleeps until a notice, which may come from any thread.
    int looks = 0;
    view.setStepper([&]() -> std::int64_t {
        ++looks;
        return -1;
    });
    settle(200);
    EXPECT_EQ(looks, 0);
    std::thread([this] { view.wake(); }).join();
    settle(100);
    EXPECT_EQ(looks, 1);
    view.setStepper({});
}

// A second view of the same scene from (300, 200) on, as on a monitor beside the first: it is told the
// changes the first one takes, repaints only those on it, paints its part of the scene and reports
// events in scene pixels, even while the first one is hidden.
TEST_F(SceneViewTest, AViewBesideTheFirstShowsItsPartAndReportsScenePixels)
{
    SceneView beside(model, QPoint(300, 200), nullptr);
    beside.resize(200, 200);
    beside.setListener(&recorder);
    QObject::connect(&view, &SceneView::changesTaken, &beside, &SceneView::showChanges);
    view.show();
    beside.show();
    QRegion painted;
    QObject::connect(&beside, &SceneView::repainted, [&](const QRegion &region) { painted += region; });
    auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    settle();
    painted = QRegion();
    view.hide(); // the first view's clock goes on for the second one
    std::thread([this] {
        model.beginStep();
        model.move(pet, 150, 100); // off the second view
        model.endStep();
    }).join();
    settle();
    EXPECT_TRUE(painted.isEmpty()) << "a change off the view is not painted";
    std::thread([this] {
        model.beginStep();
        model.move(pet, 320, 220);
        model.endStep();
    }).join();
    settle();
    EXPECT_TRUE(painted.contains(QRect(20, 20, 20, 40))) << "the object's new place in the view's pixels";

    // The opaque left half at scene (320..339, 220..259) is at (20..39, 20..59) in the view.
    QImage image(beside.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    beside.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(25, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(45, 40).alpha(), 0);

    recorder.events.clear();
    const QPoint at(25, 40);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), beside.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&beside, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), beside.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&beside, &move);
    const std::string id = std::to_string(pet);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"press " + id, "move 325,240 " + id}));
}

// In a see-through window, as on the overlay, the view draws itself on the screen (in a window of its
// own inside the overlay's): what the screen shows is checked, not what the toolkit's buffer holds.
class SceneViewOnScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    SceneModel model;
    QWidget overlay{nullptr, Qt::FramelessWindowHint | Qt::Tool};
    SceneView *view = new SceneView(model, &overlay);
    int pet = 0;

    void SetUp() override
    {
        overlay.setAttribute(Qt::WA_TranslucentBackground);
        overlay.setGeometry(0, 0, 400, 300);
        view->setGeometry(0, 0, 400, 300);
        // A 40 x 40 object at (100, 100) whose left half is opaque.
        pet = model.createObject(100, 100, true);
        model.setPicture(pet, TestImages::encode(TestImages::canvas({40, 40}, {0, 0, 20, 40}, Qt::red), "PNG"));
        overlay.show();
    }

    static QColor onScreen(QPoint p)
    {
        return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
    }
    static bool shows(QPoint p, const QColor &colour)
    {
        return WaitUntilWhileHandlingEvents([&] { return onScreen(p) == colour; }, 3000);
    }
    void step(int x, int y)
    {
        std::thread([&] {
            model.beginStep();
            model.move(pet, x, y);
            model.endStep();
        }).join();
    }
};

TEST_F(SceneViewOnScreenTest, PicturesMoveCleanlyAndWidgetsOnTheWindowStayAboveThem)
{
    ASSERT_TRUE(WaitUntilWhileHandlingEvents([this] { return view->drawsItself(); }, 3000))
        << "the view paints through the toolkit";
    ASSERT_TRUE(shows({110, 120}, Qt::red));
    step(200, 100);
    EXPECT_TRUE(shows({210, 120}, Qt::red));
    EXPECT_NE(onScreen({110, 120}), QColor(Qt::red)) << "the old place keeps the picture";

    // A widget over the pet's place: it is shown, and stays shown as the pet moves under it.
    auto *label = new QWidget(&overlay);
    label->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    label->setPalette(palette);
    label->setGeometry(180, 80, 20, 80);
    label->show();
    view->setCovered(QRegion(label->geometry()));
    step(190, 100);
    EXPECT_TRUE(shows({195, 120}, Qt::green));
    EXPECT_TRUE(shows({205, 120}, Qt::red)) << "the part beside the widget";
    step(170, 100);
    EXPECT_TRUE(shows({175, 120}, Qt::red)) << "beside the widget";
    EXPECT_EQ(onScreen({185, 120}), QColor(Qt::green));

    // A picture on top (as the bowl): its opaque half hides the pet, its transparent half shows it, and
    // moving it away shows the pet whole again.
    QImage half(20, 40, QImage::Format_ARGB32_Premultiplied);
    half.fill(Qt::transparent);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 10; ++x)
            half.setPixelColor(x, y, Qt::blue);
    view->setPicturesOnTop({{QPoint(150, 100), QPixmap::fromImage(half)}});
    EXPECT_TRUE(shows({155, 120}, Qt::blue));
    EXPECT_TRUE(shows({175, 120}, Qt::red));
    step(150, 100);
    EXPECT_TRUE(shows({155, 120}, Qt::blue)) << "the picture stays above the moving pet";
    EXPECT_TRUE(shows({165, 120}, Qt::red)) << "and the pet shows through its transparent part";
    view->setPicturesOnTop({});
    EXPECT_TRUE(shows({155, 120}, Qt::red));
}

// Pictures go out faster than the window system is asked whether it has read them, each from a place
// of its own in the buffer. A pet whose picture changes size at every quick step ends whole where the
// last step put it, and the places it passed keep nothing.
TEST_F(SceneViewOnScreenTest, QuickStepsWithPicturesOfChangingSizesLeaveNoTrace)
{
    ASSERT_TRUE(WaitUntilWhileHandlingEvents([this] { return view->drawsItself(); }, 3000));
    const std::string small = TestImages::encode(TestImages::canvas({20, 20}, {0, 0, 20, 20}, Qt::blue), "PNG");
    const std::string large = TestImages::encode(TestImages::canvas({60, 40}, {0, 0, 60, 40}, Qt::red), "PNG");
    for (int i = 0; i < 12; ++i) {
        std::thread([&] {
            model.setPicture(pet, i % 2 ? small : large);
            model.beginStep();
            model.move(pet, 20 + 25 * i, 100 + (i % 3) * 30);
            model.endStep();
        }).join();
        const QPoint centre = QPoint(20 + 25 * i, 100 + (i % 3) * 30) + (i % 2 ? QPoint(10, 10) : QPoint(30, 20));
        EXPECT_TRUE(shows(centre, i % 2 ? QColor(Qt::blue) : QColor(Qt::red))) << "step " << i;
    }
    // The last step: the small picture at (295, 160).
    EXPECT_TRUE(shows({300, 165}, Qt::blue));
    EXPECT_TRUE(shows({314, 179}, Qt::blue));
    // Places of earlier steps, the first one's and those right before the last.
    for (const QPoint p : {QPoint(30, 110), QPoint(180, 110), QPoint(320, 150), QPoint(290, 140)}) {
        EXPECT_NE(onScreen(p), QColor(Qt::red)) << p.x() << "," << p.y();
        EXPECT_NE(onScreen(p), QColor(Qt::blue)) << p.x() << "," << p.y();
    }
}

// The overlay steps aside (for a full-screen window) and comes back: its pictures are shown again,
// though nothing in the scene changed meanwhile.
TEST_F(SceneViewOnScreenTest, PicturesComeBackWhenTheOverlayIsShownAgain)
{
    ASSERT_TRUE(WaitUntilWhileHandlingEvents([this] { return view->drawsItself(); }, 3000));
    ASSERT_TRUE(shows({110, 120}, Qt::red));
    overlay.hide();
    ASSERT_TRUE(WaitUntilWhileHandlingEvents([] { return onScreen({110, 120}) != QColor(Qt::red); }, 3000));
    overlay.show();
    EXPECT_TRUE(shows({110, 120}, Qt::red));
}

} // namespace
