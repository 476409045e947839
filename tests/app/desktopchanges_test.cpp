// The real program as the desktop around it changes: the screen gets a new size, and a window goes full
// screen and back.
#include "programfixture.h"

namespace {

using namespace programtest;

class DesktopChangesTest : public ProgramFixture {
protected:
    // Whether the overlay window is mapped (shown) on the display.
    bool overlayShown() const
    {
        return !run("xdotool", {"search", "--onlyvisible", "--name", "^ZQV2333$"}).empty();
    }

    // Waits until the pet stands on the ground of a screen of that size (behind the bowl too, where a
    // pet brought inside a narrower screen lands) and returns where it is drawn.
    QRect waitUntilStanding(QSize screen)
    {
        QRect box;
        waitFor([&] { return standing(box = petBox(), screen); }, 30s);
        return box;
    }
};

TEST_F(DesktopChangesTest, ANewScreenSizeMovesTheBowlAndThePetsOntoTheNewGround)
{
    startDisplay(false);
    notFirstStart();
    // The pet sits near the right end, beyond where the narrower screen ends.
    startProgram(m_program, sittingAt(1100));
    const QRect before = waitUntilStanding({ScreenWidth, ScreenHeight});
    ASSERT_TRUE(standing(before));

    // Xvfb offers only its start size; a smaller mode is added and chosen, as a monitor change would.
    run("xrandr", {"--newmode", "1024x768", "60", "1024", "1024", "1024", "1024", "768", "768", "768", "768"});
    run("xrandr", {"--addmode", "screen", "1024x768"});
    run("xrandr", {"--output", "screen", "--mode", "1024x768"});
    ASSERT_NE(run("xrandr", {}).find("current 1024 x 768"), std::string::npos);

    QImage shot;
    ASSERT_TRUE(waitFor([&] {
        shot = screenshot().convertToFormat(QImage::Format_RGB32);
        if (shot.size() != QSize(1024, 768))
            return false;
        // The bowl: lit pixels in the new bottom-right corner.
        int lit = 0;
        for (int y = 768 - 40; y < 768; ++y)
            for (int x = 1024 - 60; x < 1024; ++x)
                lit += qRed(shot.pixel(x, y)) + qGreen(shot.pixel(x, y)) + qBlue(shot.pixel(x, y)) > 60;
        return lit > 200;
    }, 10s)) << "no bowl at the new bottom-right corner";
    shot.save(QString::fromStdString((m_root / "after.png").string()));

    // The pet was brought inside the narrower screen and stands on the new ground line.
    const QRect after = waitUntilStanding({1024, 768});
    EXPECT_TRUE(standing(after, {1024, 768})) << "pet drawn at " << after.x() << "," << after.y() << " "
                                              << after.width() << "x" << after.height();
    EXPECT_LE(after.right(), 1023);
}

struct FullScreenCase {
    const char *name;
    const char *stored; // the switch as stored; nullptr: absent
    bool hides;
    int scale = 1;      // QT_SCALE_FACTOR: the program's pixels against the screen's
};

class FullScreenTest : public DesktopChangesTest, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenTest, AFullScreenWindowHidesTheOverlayOnlyWithTheSwitchOn)
{
    const FullScreenCase &c = GetParam();
    startDisplay(true);
    notFirstStart();
    if (c.stored)
        config.WriteSetting("全屏隐藏", c.stored);
    m_env.insert("QT_SCALE_FACTOR", QString::number(c.scale));
    startProgram(m_program);
    ASSERT_TRUE(waitFor([&] { return overlayShown() && !petBox().isEmpty(); }, 30s));

    m_second.setProcessEnvironment(m_env);
    m_second.start("xmessage", {"-center", "a presentation"});
    ASSERT_TRUE(m_second.waitForStarted(3000));
    ASSERT_TRUE(waitFor([&] {
        run("wmctrl", {"-a", "xmessage"});
        return run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).find("0x0") == std::string::npos &&
               !run("xdotool", {"search", "--onlyvisible", "--name", "^xmessage$"}).empty();
    }, 10s));
    run("wmctrl", {"-r", ":ACTIVE:", "-b", "add,fullscreen"});
    const auto hideLimit = std::chrono::steady_clock::now() + 1500ms;
    if (c.hides) {
        EXPECT_TRUE(waitFor([&] { return !overlayShown(); }, 1500ms)) << "still shown over a full-screen window";
        EXPECT_LE(std::chrono::steady_clock::now(), hideLimit + 200ms);
    } else {
        std::this_thread::sleep_for(2s);
        EXPECT_TRUE(overlayShown()) << "hidden with the switch off";
    }

    run("wmctrl", {"-r", ":ACTIVE:", "-b", "remove,fullscreen"});
    EXPECT_TRUE(waitFor([&] { return overlayShown(); }, 3s)) << "not back after full screen ended";
    // Back where they were: the pet and the bowl are drawn again.
    run("wmctrl", {"-c", "xmessage"});
    EXPECT_TRUE(waitFor([&] { return !petBox().isEmpty(); }, 5s));
}

TEST_F(DesktopChangesTest, TheOverlayFollowsTheActiveWindowInAndOutOfFullScreenAtOnce)
{
    // Each change is seen within a moment, well before any slow poll would see it.
    const auto seenSoon = [&](bool shown) { return waitFor([&] { return overlayShown() == shown; }, 1500ms); };
    const auto activate = [&](const char *title) {
        return waitFor([&] {
            run("wmctrl", {"-F", "-a", title});
            return run("xdotool", {"getactivewindow", "getwindowname"}).find(title) != std::string::npos;
        }, 10s);
    };
    startDisplay(true);
    notFirstStart();
    startProgram(m_program);
    ASSERT_TRUE(waitFor([&] { return overlayShown() && !petBox().isEmpty(); }, 30s));

    m_second.setProcessEnvironment(m_env);
    m_second.start("xmessage", {"-center", "a presentation"});
    ASSERT_TRUE(m_second.waitForStarted(3000));
    ASSERT_TRUE(activate("xmessage"));
    run("wmctrl", {"-r", ":ACTIVE:", "-b", "add,fullscreen"});
    EXPECT_TRUE(seenSoon(false)) << "still shown over a full-screen window";

    // Another window comes to the front: the full-screen one is no longer what the user works in.
    QProcess notes;
    notes.setProcessEnvironment(m_env);
    notes.start("xmessage", {"-title", "notes", "some notes"});
    ASSERT_TRUE(notes.waitForStarted(3000));
    ASSERT_TRUE(activate("notes"));
    EXPECT_TRUE(seenSoon(true)) << "hidden while a window beside full screen is active";

    ASSERT_TRUE(activate("xmessage"));
    EXPECT_TRUE(seenSoon(false)) << "shown when the full-screen window is active again";

    // Closed while full screen: the window whose state was watched is gone.
    run("wmctrl", {"-F", "-c", "xmessage"});
    EXPECT_TRUE(seenSoon(true)) << "not back after the full-screen window closed";
    notes.kill();
    notes.waitForFinished(3000);
}

INSTANTIATE_TEST_SUITE_P(Switch, FullScreenTest,
                         ::testing::Values(FullScreenCase{"Absent", nullptr, true}, FullScreenCase{"On", "1", true},
                                           FullScreenCase{"Off", "0", false},
                                           FullScreenCase{"AnythingElse", "yes", false},
                                           FullScreenCase{"OnScaledTwice", "1", true, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
