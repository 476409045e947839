// The real program on desktops whose pixels are not the toolkit's: a scale factor of 2 (every logical
// pixel is 2 x 2 screen pixels) and a primary monitor to the right of another one. The pet must be drawn
// whole, take the clicks on it and let the others through, and a punishment flight must hold the
// pointer on the pet, wherever the primary monitor lies and however large its pixels are.
#include "programfixture.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

using namespace programtest;

struct Desktop {
    const char *name;
    int scale;              // QT_SCALE_FACTOR
    bool primaryOnTheRight; // two monitors side by side, the primary one on the right
};

// Test output names the desktop rather than dumping the record's bytes.
void PrintTo(const Desktop &desktop, std::ostream *out)
{
    *out << desktop.name;
}

class ScreenCoordsTest : public ProgramFixture, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        const Desktop &d = GetParam();
        // Each monitor is as large in logical pixels as the other tests' screen, so the pet has as much
        // room to walk (on a small one it soon stands behind its bowl).
        const int monitors = d.primaryOnTheRight ? 2 : 1;
        const int width = ScreenWidth * d.scale, height = ScreenHeight * d.scale;
        startDisplay(false, {width * monitors, height});
        m_primary = QRect(width * (monitors - 1), 0, width, height);
        if (d.primaryOnTheRight) {
            // The server's one output becomes the primary monitor on the right; a second monitor to its left.
            const QString mm = QStringLiteral("%1/339x%2/212").arg(width).arg(height);
            run("xrandr", {"--setmonitor", "*right", mm + QStringLiteral("+%1+0").arg(width), "screen"});
            run("xrandr", {"--setmonitor", "left", mm + "+0+0", "none"});
            ASSERT_NE(run("xrandr", {"--listmonitors"}).find("Monitors: 2"), std::string::npos);
        }
        m_env.insert("QT_SCALE_FACTOR", QString::number(d.scale));
        notFirstStart();
    }

    int scale() const { return GetParam().scale; }

    // Where the pet is drawn on the primary monitor (screen pixels of the root window), leaving out the
    // bowl at the right end of the ground and the diary picture at its left end.
    // margin widens both by that many logical pixels.
    bool onBowlOrDiary(int x, int y, int margin = 0) const
    {
        const int s = scale();
        const int m = margin * s;
        const QRect bowl(m_primary.right() - 110 * s - m, m_primary.bottom() - 75 * s - m, 111 * s + m, 76 * s + m);
        const QRect diary(m_primary.left(), m_primary.bottom() - 70 * s - m, 70 * s + m, 71 * s + m);
        return bowl.contains(x, y) || diary.contains(x, y);
    }

    QRect petBox(const QImage &shot) const
    {
        QRect box;
        for (int y = m_primary.top(); y <= m_primary.bottom() && y < shot.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = m_primary.left(); x <= m_primary.right() && x < shot.width(); ++x) {
                if (onBowlOrDiary(x, y) || !lit(line[x]))
                    continue;
                box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    static bool lit(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel) >= 60; }

    // Waits until the pet sits on the primary monitor's ground, where the test put it, and returns where
    // it is drawn; shot gets a picture of its body, the pixels lit in three screenshots a third of a
    // second apart (its picture moves a little as it sits: a probe goes where all of them show it).
    QRect waitUntilSitting(QImage &shot)
    {
        QRect box;
        waitFor([&] {
            shot = screenshot().convertToFormat(QImage::Format_RGB32);
            box = petBox(shot);
            return !box.isEmpty() && box.bottom() >= m_primary.bottom() - 20 * scale();
        }, 30s);
        for (int more = 0; more < 2 && !box.isEmpty(); ++more) {
            std::this_thread::sleep_for(330ms);
            const QImage next = screenshot().convertToFormat(QImage::Format_RGB32);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (!lit(next.pixel(x, y)))
                        shot.setPixel(x, y, qRgb(0, 0, 0));
        }
        return box;
    }

    // The point nearest target where the body in shot is solid for reach logical pixels around.
    QPoint solidPointNear(const QImage &shot, const QRect &box, QPoint target, int reach = 3) const
    {
        const int r = reach * scale();
        QPoint best;
        int nearest = INT_MAX;
        for (int y = box.top() + r; y <= box.bottom() - r; ++y)
            for (int x = box.left() + r; x <= box.right() - r; ++x) {
                const int d = (QPoint(x, y) - target).manhattanLength();
                if (d >= nearest)
                    continue;
                bool solid = true;
                for (int dy = -r; dy <= r && solid; ++dy)
                    for (int dx = -r; dx <= r && solid; ++dx)
                        solid = lit(shot.pixel(x + dx, y + dy));
                if (solid) {
                    best = {x, y};
                    nearest = d;
                }
            }
        return best;
    }

    // The main pet's start options: sitting in the middle of the primary monitor (logical pixels).
    static QStringList sittingInTheMiddle(unsigned seed = 1)
    {
        return sittingAt(ScreenWidth / 2 - 45, seed);
    }

    // The top-level window the pointer's clicks would go to at p, found by the server through the
    // windows' input shapes ("0": none, the desktop).
    std::string windowAt(QPoint p) const
    {
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        xcb_connection_t *c = xcb_connect(m_env.value("DISPLAY").toLocal8Bit().constData(), nullptr);
        std::string found;
        if (!xcb_connection_has_error(c)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            if (xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr)) {
                found = std::to_string(reply->child);
                std::free(reply);
            }
        }
        xcb_disconnect(c);
        return found;
    }

    std::string overlayWindow() const
    {
        const std::string found = run("xdotool", {"search", "--onlyvisible", "--name", "^ZQV2333$"});
        return found.substr(0, found.find('\n'));
    }

    // A failing test leaves what the screen showed in the temporary folder, for a person to look at.
    void TearDown() override
    {
        if (HasFailure()) {
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            const std::string file = (fs::temp_directory_path() / ("screencoords-" + std::to_string(::getpid()) +
                                                                  "-" + name.substr(name.rfind('/') + 1) + ".png"))
                                         .string();
            screenshot().save(QString::fromStdString(file));
            std::cerr << "the screen: " << file << '\n';
        }
        ProgramFixture::TearDown();
    }

    QRect m_primary; // the primary monitor in root window pixels
};

class ScreenShapeTest : public ScreenCoordsTest {};

TEST_P(ScreenShapeTest, ThePetIsDrawnWholeAndTakesTheClicksOnItOnly)
{
    startProgram(m_program, sittingInTheMiddle());
    QImage shot;
    const QRect box = waitUntilSitting(shot);
    ASSERT_FALSE(box.isEmpty()) << "no pet on the primary monitor";
    // A new pet is 90 x 90 logical pixels; its sitting picture fills most of that.
    EXPECT_GE(box.height(), 50 * scale()) << "only part of the pet is drawn";
    EXPECT_LE(box.height(), 92 * scale());
    EXPECT_LE(box.width(), 92 * scale());

    const std::string overlay = overlayWindow();
    ASSERT_FALSE(overlay.empty());
    // Clicks on the pet reach the program: in the middle of the picture and a quarter of the way in from
    // each of its sides.
    const QPoint middle = solidPointNear(shot, box, box.center());
    ASSERT_FALSE(middle.isNull()) << "no solid part of the body";
    const int dx = box.width() / 4, dy = box.height() / 4;
    for (const QPoint target : {middle, QPoint(box.left() + dx, middle.y()), QPoint(box.right() - dx, middle.y()),
                                QPoint(middle.x(), box.top() + dy), QPoint(middle.x(), box.bottom() - dy)}) {
        // Inside the body, not on a thin part that moves as the pet sits (the sprout on its head sways).
        const QPoint on = solidPointNear(shot, box, target);
        ASSERT_FALSE(on.isNull());
        EXPECT_EQ(windowAt(on), overlay) << "a click on the pet at " << on.x() << "," << on.y() << " does not reach it";
    }
    // Clicks on the empty sky pass through to the desktop, on the primary monitor and beside it.
    const QPoint sky(m_primary.right() - 40, m_primary.top() + 40);
    EXPECT_NE(windowAt(sky), overlay);
    EXPECT_NE(windowAt({box.center().x(), m_primary.top() + 5}), overlay) << "above the pet";
    if (m_primary.left() > 0) {
        EXPECT_NE(windowAt({box.center().x() - m_primary.left(), box.center().y()}), overlay) << "other monitor";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenShapeTest,
                         ::testing::Values(Desktop{"ScaledTwice", 2, false}, Desktop{"ScaledOnTheRight", 2, true}),
                         [](const auto &info) { return std::string(info.param.name); });

class ScreenFlightTest : public ScreenCoordsTest {};

TEST_P(ScreenFlightTest, AFlightHoldsThePointerOnThePet)
{
    config.WriteSetting("惩罚模式", "1");
    config.WriteAttribute("饱食", "50");
    config.WriteAttribute("心情", "0");
    startProgram(m_program, sittingInTheMiddle(1)); // seed 1: the first refusal is a flight
    QImage shot;
    const QRect box = waitUntilSitting(shot);
    ASSERT_FALSE(box.isEmpty()) << "no pet on the primary monitor";
    const QPoint grip = solidPointNear(shot, box, box.center());
    ASSERT_FALSE(grip.isNull());
    xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
    std::this_thread::sleep_for(150ms);
    xdotool({"click", "1"});
    std::this_thread::sleep_for(400ms);
    const QPoint corner = m_primary.topLeft() + QPoint(5, 5);
    xdotool({"mousemove", QString::number(corner.x()), QString::number(corner.y())});
    std::this_thread::sleep_for(150ms);
    const QPoint at = pointer();
    ASSERT_NE(at, corner) << "the refusal let the pointer go";

    // The pointer is on the fleeing pet's centre, on the primary monitor: the pet's picture (90 x 90
    // logical pixels; the flight's target marker is drawn farther away) lies around it.
    shot = screenshot().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(m_primary.contains(at)) << "pointer " << at.x() << "," << at.y();
    const int reach = 50 * scale();
    QRect flying;
    for (int y = std::max(0, at.y() - reach); y <= std::min(shot.height() - 1, at.y() + reach); ++y)
        for (int x = std::max(0, at.x() - reach); x <= std::min(shot.width() - 1, at.x() + reach); ++x)
            if (lit(shot.pixel(x, y)))
                flying |= QRect(x, y, 1, 1);
    EXPECT_FALSE(flying.isEmpty()) << "nothing drawn around the pointer " << at.x() << "," << at.y();
    EXPECT_GE(flying.height(), 40 * scale()) << "only a corner of the pet is near the pointer";
    EXPECT_TRUE(flying.contains(at)) << "the pointer is beside the pet";
    // The flying picture's centre and the held spot differ by the same logical pixels at any scale.
    EXPECT_LT((at - flying.center()).manhattanLength(), 40 * scale())
        << "pointer " << at.x() << "," << at.y() << ", pet " << flying.x() << "," << flying.y() << " "
        << flying.width() << "x" << flying.height();
}

class ScreenWindowsTest : public ScreenCoordsTest {};

// The windows the user opens from the pet come up on the pet's monitor: the panel beside the pet, the
// customisation window opened from it.
TEST_P(ScreenWindowsTest, ThePanelAndTheCustomisationWindowOpenOnThePetsMonitor)
{
    startProgram(m_program, sittingInTheMiddle());
    QImage shot;
    const QRect pet = waitUntilSitting(shot);
    ASSERT_FALSE(pet.isEmpty()) << "no pet on the primary monitor";
    const QPoint at = solidPointNear(shot, pet, pet.center());
    ASSERT_FALSE(at.isNull());
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    std::this_thread::sleep_for(150ms);
    xdotool({"click", "3"});
    QRect panel;
    waitFor([&] { return !(panel = window("桌宠设置")).isEmpty(); }, 5s);
    ASSERT_FALSE(panel.isEmpty()) << "a right click on the pet opens the panel";
    EXPECT_TRUE(m_primary.contains(panel)) << "panel at " << panel.x() << "," << panel.y();
    EXPECT_LT(std::abs(panel.center().x() - pet.center().x()), 400) << "beside the pet at " << pet.x();

    // "桌宠DIY" on the settings page.
    for (const QPoint at : {panel.topLeft() + QPoint(51 + 2 * 70, 284), panel.topLeft() + QPoint(42 + 92, 119 + 2 * 22)}) {
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        std::this_thread::sleep_for(150ms);
        xdotool({"click", "1"});
        std::this_thread::sleep_for(250ms);
    }
    QRect diy;
    ASSERT_TRUE(waitFor([&] { return !(diy = window("个性化桌宠")).isEmpty(); }, 5s));
    EXPECT_TRUE(m_primary.contains(diy)) << "customisation window at " << diy.x() << "," << diy.y();
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenWindowsTest, ::testing::Values(Desktop{"PrimaryOnTheRight", 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Desktops, ScreenFlightTest,
                         ::testing::Values(Desktop{"ScaledTwice", 2, false}, Desktop{"PrimaryOnTheRight", 1, true},
                                           Desktop{"ScaledOnTheRight", 2, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
