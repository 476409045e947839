// The real program on a desktop of two monitors (one wide X screen split with xrandr's monitors): with
// "所有屏幕" on the pets walk over to the second monitor, land on its floor, are dragged there and are
// never drawn where no monitor is; with it off nothing shows on the second monitor.
#include "programfixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace programtest;

// The primary monitor is 1920 x 1080 at the root window's origin; the second one 1280 x 720 right of it.
struct Desktop {
    QSize screen;  // the root window
    QRect second;  // the second monitor
};
const QRect Primary(0, 0, 1920, 1080);
// Bottoms in line: one floor across both.
const Desktop BottomsInLine{{3200, 1080}, QRect(1920, 360, 1280, 720)};
// The second monitor reaches 40 lower: its floor is lower.
const Desktop LowerSecond{{3200, 1120}, QRect(1920, 400, 1280, 720)};

bool Lit(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel) >= 60;
}

class MonitorsTest : public ProgramFixture {
protected:
    void startDesktop(const Desktop &desktop, bool allScreens, bool withWindowManager = false)
    {
        m_desktop = desktop;
        startDisplay(withWindowManager, desktop.screen);
        const QRect s = desktop.second;
        run("xrandr", {"--setmonitor", "*first", "1920/508x1080/286+0+0", "screen"});
        run("xrandr", {"--setmonitor", "second",
                       QStringLiteral("%1/339x%2/190+%3+%4").arg(s.width()).arg(s.height()).arg(s.x()).arg(s.y()), "none"});
        ASSERT_NE(run("xrandr", {"--listmonitors"}).find("Monitors: 2"), std::string::npos);
        notFirstStart();
        if (allScreens)
            config.WriteSetting("所有屏幕", "1");
    }

    QImage shot() const { return screenshot().convertToFormat(QImage::Format_RGB32); }

    // The box of lit pixels inside area, leaving out the bowl at the right end of the primary monitor's
    // ground and the diary picture at its left end.
    static QRect litBox(const QImage &shot, const QRect &area)
    {
        const QRect bowl(Primary.right() - 110, Primary.bottom() - 75, 111, 76);
        const QRect diary(0, Primary.bottom() - 70, 71, 71);
        QRect box;
        const QRect inside = area.intersected(shot.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (Lit(line[x]) && !bowl.contains(x, y) && !diary.contains(x, y))
                    box |= QRect(x, y, 1, 1);
        }
        return box;
    }

    // Where no monitor is: above and below the second one, right of the primary one.
    std::vector<QRect> emptyAreas() const
    {
        const QRect s = m_desktop.second;
        return {QRect(s.x(), 0, s.width(), s.y()),
                QRect(s.x(), s.bottom() + 1, s.width(), m_desktop.screen.height() - s.bottom() - 1),
                QRect(0, Primary.bottom() + 1, Primary.width(), m_desktop.screen.height() - Primary.bottom() - 1)};
    }

    // Fails the test if anything is drawn where no monitor is.
    void expectNothingInTheEmptyAreas(const QImage &shot, const char *when) const
    {
        for (const QRect &empty : emptyAreas()) {
            const QRect drawn = litBox(shot, empty);
            EXPECT_TRUE(drawn.isEmpty()) << when << ": drawn at " << drawn.x() << "," << drawn.y() << " where no monitor is";
        }
    }

    int overlayWindows() const
    {
        const std::string ids = run("xdotool", {"search", "--onlyvisible", "--name", "^ZQV2333$"});
        return ids.empty() ? 0 : static_cast<int>(std::count(ids.begin(), ids.end(), '\n')) + 1;
    }

    // Waits until the pet of a "--hold sit" start sits on the primary monitor's floor; where it is drawn.
    QRect waitUntilSittingOnThePrimaryFloor()
    {
        QRect pet;
        const bool landed = waitFor([&] {
            pet = litBox(shot(), Primary);
            return !pet.isEmpty() && pet.bottom() >= Primary.bottom() - 20;
        }, 20s);
        if (!landed)
            return {};
        std::this_thread::sleep_for(500ms); // sitting down
        return litBox(shot(), Primary);
    }

    // Picks the pet drawn in box up and carries it to target (screen pixels) the way a hand does; the
    // button stays down. Returns where the pet is drawn there.
    QRect carryTo(const QRect &box, QPoint target)
    {
        const QPoint grip = gripIn(shot(), box, 3, [](QPoint) { return true; });
        if (grip.isNull())
            return {};
        xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
        xdotool({"mousedown", "1"});
        std::this_thread::sleep_for(300ms);
        const QPoint nudge = grip + QPoint(1, 0);
        xdotool({"mousemove", QString::number(nudge.x()), QString::number(nudge.y())});
        std::this_thread::sleep_for(200ms);
        // A few pixels a move: a longer one leaves the pet behind, which drops it.
        glide(nudge, target, (target - nudge).manhattanLength() / 5);
        std::this_thread::sleep_for(300ms);
        const QRect carried = litBox(shot(), QRect(QPoint(0, 0), m_desktop.screen));

        return carried;
    }

    Desktop m_desktop;
};

TEST_F(MonitorsTest, ThirtyPetsWalkOntoTheSecondMonitorAndStandOnItsGround)
{
    startDesktop(BottomsInLine, true);
    startProgram(m_program, {"--seed", "1", "--hold", "walk-right", "--at", "1700,900", "--clones", "29"});
    QImage seen;
    QRect onSecond;
    ASSERT_TRUE(waitFor([&] {
        seen = shot();
        expectNothingInTheEmptyAreas(seen, "on the way");
        onSecond = litBox(seen, BottomsInLine.second);
        return litBox(seen, Primary).isEmpty() && !onSecond.isEmpty() && onSecond.bottom() >= Primary.bottom() - 20;
    }, 40s)) << "on the primary monitor: " << litBox(seen, Primary).x() << "," << litBox(seen, Primary).y();
    EXPECT_GE(onSecond.left(), BottomsInLine.second.left());
    EXPECT_EQ(overlayWindows(), 2);
}

TEST_F(MonitorsTest, APetStepsDownOntoTheLowerFloorAndIsNeverDrawnWhereNoMonitorIs)
{
    startDesktop(LowerSecond, true);
    startProgram(m_program, {"--seed", "1", "--hold", "walk-right", "--at", "1750,900"});
    QRect pet;
    bool onThePrimaryFloor = false;
    ASSERT_TRUE(waitFor([&] {
        const QImage seen = shot();
        expectNothingInTheEmptyAreas(seen, "walking");
        const QRect onPrimary = litBox(seen, Primary);
        onThePrimaryFloor = onThePrimaryFloor || (!onPrimary.isEmpty() && onPrimary.bottom() >= Primary.bottom() - 20);
        pet = litBox(seen, LowerSecond.second);
        return onPrimary.isEmpty() && !pet.isEmpty() && pet.bottom() >= LowerSecond.second.bottom() - 20;
    }, 30s)) << "last seen on the second monitor at " << pet.x() << "," << pet.y() << " " << pet.width() << "x" << pet.height();
    EXPECT_TRUE(onThePrimaryFloor) << "it first stood on the primary monitor's floor";
    EXPECT_GT(pet.bottom(), Primary.bottom()) << "below the primary monitor's floor";
}

TEST_F(MonitorsTest, ADraggedPetFallsToTheFloorOfTheMonitorItIsLetGoOn)
{
    startDesktop(LowerSecond, true);
    startProgram(m_program, {"--seed", "1", "--hold", "sit", "--at", "600,900"});
    const QRect sitting = waitUntilSittingOnThePrimaryFloor();
    const QPoint target(2600, 850);
    ASSERT_TRUE(carryTo(sitting, target).contains(target)) << "the pet follows the pointer onto the second monitor";
    xdotool({"mouseup", "1"});
    QRect pet;
    ASSERT_TRUE(waitFor([&] {
        pet = litBox(shot(), LowerSecond.second);
        return !pet.isEmpty() && pet.bottom() >= LowerSecond.second.bottom() - 20;
    }, 20s)) << "last seen at " << pet.x() << "," << pet.y();
    EXPECT_LT(std::abs(pet.center().x() - target.x()), 60) << "it falls straight down";
    EXPECT_TRUE(litBox(shot(), Primary).isEmpty());
}

// The second monitor has twice as many pixels per logical pixel (QT_SCREEN_SCALE_FACTORS): a pet there
// covers twice the screen pixels each way, stands on that monitor's floor and is drawn whole.
TEST_F(MonitorsTest, OnAMonitorOfScaleFactorTwoThePetIsAsLargeInLogicalPixels)
{
    const Desktop scaled{{4480, 1440}, QRect(1920, 0, 2560, 1440)};
    startDesktop(scaled, true);
    m_env.insert("QT_SCREEN_SCALE_FACTORS", "first=1;second=2");
    startProgram(m_program, {"--seed", "1", "--hold", "sit", "--at", "600,900"});
    const QRect sitting = waitUntilSittingOnThePrimaryFloor();
    // Screen pixels: on the second monitor, 600 logical pixels right of its left edge and 550 down.
    const QPoint target(scaled.second.x() + 1200, 1100);
    ASSERT_TRUE(carryTo(sitting, target).contains(target)) << "the pet follows the pointer onto the second monitor";
    xdotool({"mouseup", "1"});
    QRect pet;
    ASSERT_TRUE(waitFor([&] {
        pet = litBox(shot(), scaled.second);
        return !pet.isEmpty() && pet.bottom() >= scaled.second.bottom() - 40;
    }, 20s)) << "last seen at " << pet.x() << "," << pet.y();
    std::this_thread::sleep_for(500ms); // sitting down
    pet = litBox(shot(), scaled.second);
    EXPECT_NEAR(pet.width(), 2 * sitting.width(), 6);
    EXPECT_NEAR(pet.height(), 2 * sitting.height(), 6);
    EXPECT_TRUE(litBox(shot(), Primary).isEmpty());
}

// Monitors come and go while the program runs (xrandr's monitors changed under it, as a cable would).
TEST_F(MonitorsTest, PetsOfAnUnpluggedMonitorComeToThePrimaryOneAndAPluggedInOneJoins)
{
    startDesktop(BottomsInLine, true);
    startProgram(m_program, {"--seed", "1", "--hold", "walk-right", "--at", "1800,900"});
    QRect pet;
    ASSERT_TRUE(waitFor([&] {
        pet = litBox(shot(), BottomsInLine.second);
        return !pet.isEmpty() && pet.left() > BottomsInLine.second.left() + 100;
    }, 20s));
    run("xrandr", {"--delmonitor", "second"});
    ASSERT_TRUE(waitFor([&] { return overlayWindows() == 1; }, 5s)) << "the second monitor's window goes";
    ASSERT_TRUE(waitFor([&] {
        const QImage seen = shot();
        // Back at the primary monitor's right wall, partly behind the bowl: its head shows above it.
        const QRect onPrimary = litBox(seen, Primary);
        return litBox(seen, BottomsInLine.second).isEmpty() && !onPrimary.isEmpty()
               && onPrimary.left() >= Primary.right() - 110 && onPrimary.bottom() < Primary.bottom() - 75;
    }, 5s)) << "the pet comes onto the primary monitor";
    const QRect s = BottomsInLine.second;
    run("xrandr", {"--setmonitor", "second",
                   QStringLiteral("%1/339x%2/190+%3+%4").arg(s.width()).arg(s.height()).arg(s.x()).arg(s.y()), "none"});
    EXPECT_TRUE(waitFor([&] { return overlayWindows() == 2; }, 5s)) << "a monitor plugged in joins at once";
}

// "全屏隐藏" (absent counts as on): a full-screen window on the second monitor hides that monitor's pets
// only; the primary monitor's window, with the bowl, stays.
TEST_F(MonitorsTest, AFullScreenWindowOnTheSecondMonitorHidesOnlyItsPets)
{
    startDesktop(BottomsInLine, true, true);
    startProgram(m_program, {"--seed", "1", "--hold", "walk-right", "--at", "1800,900"});
    ASSERT_TRUE(waitFor([&] { return !litBox(shot(), BottomsInLine.second).isEmpty() && overlayWindows() == 2; }, 20s));

    m_second.setProcessEnvironment(m_env);
    m_second.start("xmessage", {"-geometry", "+2300+600", "a presentation"});
    ASSERT_TRUE(m_second.waitForStarted(3000));
    ASSERT_TRUE(waitFor([&] {
        run("wmctrl", {"-a", "xmessage"});
        return run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).find("0x0") == std::string::npos &&
               !run("xdotool", {"search", "--onlyvisible", "--name", "^xmessage$"}).empty();
    }, 10s));
    run("wmctrl", {"-r", ":ACTIVE:", "-b", "add,fullscreen"});
    EXPECT_TRUE(waitFor([&] { return overlayWindows() == 1; }, 3s)) << "the second monitor's pets still shown";
    // The primary monitor's window stays: the diary picture at the left end of its ground is drawn.
    const QImage seen = shot();
    bool diary = false;
    for (int y = Primary.bottom() - 70; y <= Primary.bottom() && !diary; ++y)
        for (int x = 0; x < 70 && !diary; ++x)
            diary = Lit(seen.pixel(x, y));
    EXPECT_TRUE(diary) << "the primary monitor's window was hidden too";

    run("wmctrl", {"-r", ":ACTIVE:", "-b", "remove,fullscreen"});
    EXPECT_TRUE(waitFor([&] { return overlayWindows() == 2; }, 3s)) << "not back after full screen ended";
    run("wmctrl", {"-c", "xmessage"});
}

TEST_F(MonitorsTest, SwitchedOffNothingShowsOnTheSecondMonitor)
{
    startDesktop(BottomsInLine, false);
    startProgram(m_program, {"--seed", "1", "--hold", "walk-right", "--at", "1500,900"});
    // The walk ends at the primary monitor's right edge, however long it is watched: first until the
    // pet stands there (the fall and the walk take some ten seconds), then a while longer.
    auto look = [&] {
        const QImage seen = shot();
        EXPECT_TRUE(litBox(seen, BottomsInLine.second).isEmpty()) << "drawn on the second monitor";
        expectNothingInTheEmptyAreas(seen, "walking");
        // Standing at the wall the pet is partly behind the bowl; its head shows above it.
        const QRect pet = litBox(seen, Primary);
        return !pet.isEmpty() && pet.left() >= Primary.right() - 110 && pet.bottom() < Primary.bottom() - 75;
    };
    EXPECT_TRUE(waitFor(look, 40s)) << "the pet walked up to the primary monitor's right edge";
    waitFor([&] {
        EXPECT_TRUE(look()) << "the pet stays at the wall";
        return false;
    }, 3s);
    EXPECT_EQ(overlayWindows(), 1);
}

} // namespace
