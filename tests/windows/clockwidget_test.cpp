// The clock and weather widget: every label in its place, parked off screen, shown at the top centre
// for the announcement's time with the report's texts.
#include "../support/testapplication.h"
#include "clock/weather.h"
#include "windows/clockwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The application object must exist before a QWidget is constructed, so it is made for the whole
// suite, ahead of the member window. Each test's widget is a local child of that window and is
// destroyed first, which takes it off the parent's list.
class ClockWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }
    QWidget window;
};

TEST_F(ClockWidgetTest, IsParkedThenShownAtTheTopCentreWithTheReportThenParkedAgain)
{
    window.resize(1280, 800);
    ClockWidget widget(&window);
    window.show();
    widget.park();
    // Its x is minus its own width, so the right edge just touches the window's left border and
    // nothing shows.
    EXPECT_EQ(widget.geometry(), QRect(-384, 2, 384, 155));
    EXPECT_TRUE(widget.isVisible()) << "it stays visible; it is shown by moving it";
    EXPECT_EQ(widget.findChild<QLabel *>(QStringLiteral("图片框2"))->geometry(), QRect(267, 2, 116, 152));
    EXPECT_FALSE(widget.findChild<QLabel *>(QStringLiteral("图片框2"))->pixmap().isNull());

    WeatherReport report{"北京市", "22.5", "40", "东北风 3级", "0", "多云"};
    widget.announce(9, report, 1281, 300);
    EXPECT_EQ(widget.pos(), QPoint(448, 2)) << "1281 / 2 - 384 / 2 = 448.5, truncated";
    const std::pair<const char *, const char *> expected[] = {
        {"小工具_报时_时间", "9:00"},   {"小工具_天气_城市", "北京市"},       {"小工具_天气_温度", "22.5度"},
        {"小工具_天气_湿度", "40"},     {"小工具_天气_风向", "东北风 3级"},  {"小工具_天气_降雨量", "0"},
        {"小工具_天气_天气类型", "多云"}, {"小工具_天气_温度1", "温度:"},      {"透明标签9", "查看更多>>"},
    };
    for (const auto &[name, text] : expected)
        EXPECT_EQ(widget.label(name)->text(), QString::fromUtf8(text)) << name;

    // The clock starts after announce(), so it may read a little under the 300 ms asked for; hence
    // the lower bound of 250. The 3 seconds only keep a widget that never parks from hanging the
    // test.
    QElapsedTimer timer;
    timer.start();
    while (widget.x() != -384 && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(widget.pos(), QPoint(-384, 2)) << "parked again";
    EXPECT_GE(timer.elapsed(), 250);
}

// Hour 0 must give "0:00", not an empty text. The window is not resized here: the position follows
// from the width passed in, 1280 / 2 - 384 / 2 = 448.
TEST_F(ClockWidgetTest, AnEmptyReportShowsEmptyTextsAndTheDegreeSignAlone)
{
    ClockWidget widget(&window);
    widget.announce(0, WeatherReport{}, 1280, 50);
    EXPECT_EQ(widget.label("小工具_报时_时间")->text(), QStringLiteral("0:00"));
    EXPECT_EQ(widget.label("小工具_天气_温度")->text(), QStringLiteral("度"));
    EXPECT_EQ(widget.label("小工具_天气_城市")->text(), QString());
    EXPECT_EQ(widget.x(), 448);
}

} // namespace
