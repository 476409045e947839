// The real program on desktops whose pixels are not the toolkit's: a scale factor of 2 (every logical
// pixel is 2 x 2 screen pixels) and a primary monitor to the right of another one. The pet must be drawn
// whole, take the clicks on it and let the others through, and a punishment flight must hold the
// pointer on the pet, wherever the primary monitor lies and however large its pixels are.
#include "programfixture.h"

#include <algorithm>
#include <climits>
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

    // Waits until the whole pet shows on the primary monitor, clear of the bowl and the diary picture:
    // on the ground, or climbing or falling beside either of them (a pet can linger at an end of the
    // ground for minutes, and climbs the screen's edges from there), below the top of the screen, where
    // the sky is probed. The screenshot it was seen in goes to shot.
    QRect waitUntilStandingClear(QImage &shot)
    {
        QRect box;
        waitFor([&] {
            shot = screenshot().convertToFormat(QImage::Format_RGB32);
            box = petBox(shot);
            return !box.isEmpty() && !onBowlOrDiary(box.left(), box.bottom(), 4) &&
                   !onBowlOrDiary(box.right(), box.bottom(), 4) && box.top() > m_primary.top() + 20 * scale();
        }, 180s);
        return box;
    }

    // The window the pointer's clicks would go to at p (xdotool reports the top-level window under the
    // pointer, found through the windows' input shapes).
    std::string windowAt(QPoint p) const
    {
        xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        const std::string where = run("xdotool", {"getmouselocation"});
        const auto at = where.find("window:");
        return at == std::string::npos ? std::string() : where.substr(at + 7);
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

// The lit pixel of the box nearest its centre, so the probe lands on the picture, not between its legs.
QPoint litPointNearCentre(const QImage &shot, const QRect &box)
{
    QPoint best = box.center();
    int bestDistance = INT_MAX;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const int d = (QPoint(x, y) - box.center()).manhattanLength();
            if (qRed(p) + qGreen(p) + qBlue(p) >= 60 && d < bestDistance) {
                best = {x, y};
                bestDistance = d;
            }
        }
    return best;
}

class ScreenShapeTest : public ScreenCoordsTest {};

TEST_P(ScreenShapeTest, ThePetIsDrawnWholeAndTakesTheClicksOnItOnly)
{
    config.WriteAttribute("饱食", "100"); // not hungry: it does not wait behind its bowl
    startProgram(m_program);
    QImage shot;
    QRect box = waitUntilStandingClear(shot);
    ASSERT_FALSE(box.isEmpty()) << "no pet on the primary monitor";
    // A new pet is 90 x 90 logical pixels; the tallest and widest of its pictures fill most of that.
    EXPECT_GE(box.height(), 50 * scale()) << "only part of the pet is drawn";
    EXPECT_LE(box.height(), 92 * scale());
    EXPECT_LE(box.width(), 92 * scale());

    const std::string overlay = overlayWindow();
    ASSERT_FALSE(overlay.empty());
    // Clicks on the pet reach the program: in the middle of the picture and a quarter of the way in from
    // each of its sides. The pet walks and dances meanwhile, faster than a probe: a probe counts when its
    // point shows the pet both just before and just after it.
    int probes = 0;
    std::vector<QPoint> missed;
    QImage last; // the screenshot after one probe is the one before the next: screenshots are the slow part
    waitFor([&] {
        const QImage before = last.isNull() ? screenshot().convertToFormat(QImage::Format_RGB32) : last;
        last = QImage();
        const QRect now = petBox(before);
        if (now.isEmpty())
            return false;
        const QPoint middle = litPointNearCentre(before, now);
        const int dx = now.width() / 4, dy = now.height() / 4;
        const QPoint targets[] = {middle, QPoint(now.left() + dx, middle.y()), QPoint(now.right() - dx, middle.y()),
                                  QPoint(middle.x(), now.top() + dy), QPoint(middle.x(), now.bottom() - dy)};
        const QPoint target = targets[probes % 5];
        const QPoint on = litPointNearCentre(before, QRect(target - QPoint(4, 4), QSize(9, 9)).intersected(now));
        if (!lit(before.pixel(on)))
            return false;
        // A walking pet's legs can leave the point and come back between two screenshots: a miss counts
        // only when it repeats on the spot while the pet shows there, as a shape in the wrong place would.
        bool reached = false;
        for (int tries = 0; tries < 3 && !reached; ++tries) {
            reached = windowAt(on) == overlay;
            last = screenshot().convertToFormat(QImage::Format_RGB32);
            if (!lit(last.pixel(on)))
                return false; // it moved on: this probe tells nothing
        }
        if (!reached)
            missed.push_back(on);
        return ++probes == 10;
    }, 120s); // screenshots are slow in the sanitizer build: many probes tell nothing
    EXPECT_EQ(probes, 10) << "the pet never stayed under a probe";
    for (const QPoint at : missed)
        ADD_FAILURE() << "a click on the pet at " << at.x() << "," << at.y() << " does not reach it";
    // Clicks on the empty sky pass through to the desktop, on the primary monitor and beside it.
    const QPoint sky(box.center().x() < m_primary.center().x() ? m_primary.right() - 40 : m_primary.left() + 40,
                     m_primary.top() + 40);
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
    startProgram(m_program);

    // Each press is refused with a screen shake or a flight (an even chance each): press until a flight
    // holds the pointer.
    const QPoint corner = m_primary.topLeft() + QPoint(5, 5);
    bool captured = false;
    // A press that misses the pet (a climbing pet moves on fast, more so in the slower sanitizer build)
    // looks like a shake here and costs a try; a pet at scale 2 can climb and fall for a minute or more.
    for (int attempt = 0; attempt < 64 && !captured; ++attempt) {
        // Any press on the pet is refused, wherever it stands, walks or climbs: press it where it shows,
        // beside the bowl or the diary picture too (a pet can rest there for most of a minute), but on a
        // part of it well away from both: a walking pet goes on between the screenshot and the press, and
        // a press on the diary picture would open the diary across the screen.
        QImage shot;
        QRect box;
        QPoint grip;
        ASSERT_TRUE(waitFor([&] {
            shot = screenshot().convertToFormat(QImage::Format_RGB32);
            box = petBox(shot);
            if (box.isEmpty())
                return false;
            // Well away from both; right beside them only when the pet rests there (it can for a minute
            // or more), seen in the same place a moment later: then even the top of its head above the
            // bowl will do (the bowl's box here is 11 pixels taller than the bowl).
            for (const int margin : {40, 2}) {
                if (margin == 40 && box.height() < 20 * scale())
                    continue; // part of a pet: only one at rest is pressed there
                int nearest = INT_MAX;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x)
                        if (!onBowlOrDiary(x, y, margin) && lit(shot.pixel(x, y)) &&
                            (QPoint(x, y) - box.center()).manhattanLength() < nearest) {
                            grip = {x, y};
                            nearest = (grip - box.center()).manhattanLength();
                        }
                if (nearest == INT_MAX)
                    continue;
                if (margin == 40)
                    return true;
                std::this_thread::sleep_for(300ms);
                const QRect later = petBox(screenshot().convertToFormat(QImage::Format_RGB32));
                return (later.topLeft() - box.topLeft()).manhattanLength() <= 4 * scale() &&
                       (later.bottomRight() - box.bottomRight()).manhattanLength() <= 4 * scale();
            }
            return false;
        }, 120s)) << "no pet on the primary monitor";
        xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
        std::this_thread::sleep_for(150ms);
        xdotool({"click", "1"});
        std::this_thread::sleep_for(400ms);
        xdotool({"mousemove", QString::number(corner.x()), QString::number(corner.y())});
        std::this_thread::sleep_for(150ms);
        QPoint at = pointer();
        if (at == corner)
            continue; // a shake: the pointer went where it was sent
        captured = true;
        // The pointer is on the fleeing pet's centre, on the primary monitor: the pet's picture (90 x 90
        // logical pixels; the flight's target marker is drawn farther away) lies around it.
        at = pointer();
        shot = screenshot().convertToFormat(QImage::Format_RGB32);
        shot.save(QString::fromStdString((m_root / "flight.png").string()));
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
    ASSERT_TRUE(captured) << "no flight in 64 presses";
}

class ScreenWindowsTest : public ScreenCoordsTest {};

// The windows the user opens from the pet come up on the pet's monitor: the panel beside the pet, the
// customisation window opened from it.
TEST_P(ScreenWindowsTest, ThePanelAndTheCustomisationWindowOpenOnThePetsMonitor)
{
    config.WriteAttribute("饱食", "100"); // not hungry: it does not wait behind its bowl
    startProgram(m_program);
    QRect panel, pet;
    // A right click that lands beside a pet that moved on opens nothing: click where it shows now.
    for (int attempt = 0; attempt < 10 && panel.isEmpty(); ++attempt) {
        QImage shot;
        pet = waitUntilStandingClear(shot);
        ASSERT_FALSE(pet.isEmpty()) << "no pet on the primary monitor";
        const QPoint at = litPointNearCentre(shot, pet);
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        std::this_thread::sleep_for(150ms);
        xdotool({"click", "3"});
        waitFor([&] { return !(panel = window("桌宠设置")).isEmpty(); }, 2s);
    }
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
