#include "platform/gui/systemcursorconfiner.h"

#include "../support/testapplication.h"
#include "../support/waituntil.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QRasterWindow>

#include <cstdlib>

namespace {

class PressCounter : public QRasterWindow {
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

// A click as the user's mouse makes it, through the X server's test extension.
void Click()
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}), 0);
}

// While a pet flees, the pointer is held on it; pressing it there must still reach the program (it
// refuses the press and sounds), as it would with the pointer free.
TEST(CursorConfinerClicks, ThePointerHeldOnAWindowOfTheProgramStillClicksIt)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display";
    EnsureTestApplication<QGuiApplication>();
    PressCounter window;
    window.setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(200, 150, 120, 100);
    window.show();
    ASSERT_TRUE(WaitUntilWhileHandlingEvents([&] { return window.isExposed(); }, 5000));

    // The user's pointer is on the window when the hold begins, as on a pet that was just pressed.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("260"),
                                                            QStringLiteral("200")}),
              0);
    const auto clicks = [&](int n) {
        return WaitUntilWhileHandlingEvents([&] { return window.presses == n && window.releases == n; }, 5000);
    };
    Click();
    ASSERT_TRUE(clicks(1)) << "a click without a hold";

    auto confiner = CreateCursorConfiner();
    ASSERT_TRUE(confiner->canConfineCursor());
    ASSERT_TRUE(confiner->confine(260, 200, 1, 1));
    Click();
    EXPECT_TRUE(clicks(2)) << window.presses << " presses, " << window.releases << " releases while held";
    ASSERT_TRUE(confiner->confine(262, 201, 1, 1)); // the next step of the flight
    Click();
    EXPECT_TRUE(clicks(3)) << window.presses << " presses, " << window.releases << " releases while held";

    confiner->release();
    Click();
    EXPECT_TRUE(clicks(4)) << window.presses << " presses, " << window.releases << " releases after";
}

} // namespace
