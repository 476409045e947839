// The diary frame over a real diary file: what it shows when opened and while paging.
#include "../support/testapplication.h"
#include "diary/diary.h"
#include "diary/story.h"
#include "windows/diaryframe.h"
#include "windows/picturebox.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A left press on a control, as the window system delivers it.
void press(QWidget *widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class DiaryFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    QTemporaryDir dir;
    DiaryState state;
    QWidget window;

    QString text(DiaryFrame &frame, const char *name)
    {
        return frame.findChild<QLabel *>(QString::fromUtf8(name))->text();
    }
};

TEST_F(DiaryFrameTest, OpensOnTheNewestEntryAndPagesBackAndForth)
{
    DiarySetUp(state, dir.path().toStdString(), "2024年05月06日");
    window.resize(1280, 800);
    DiaryFrame frame(state, &window);
    window.show();
    EXPECT_FALSE(frame.isVisible()) << "hidden until opened";
    EXPECT_EQ(frame.geometry(), QRect(600, 32, 520, 360));
    EXPECT_EQ(frame.previousButton()->geometry(), QRect(176, 8, 32, 24));
    EXPECT_EQ(frame.closeButton()->text(), QStringLiteral("关闭日记"));

    frame.OpenDiary();
    ASSERT_TRUE(frame.isVisible());
    EXPECT_EQ(text(frame, "日记_主线_标题"), QStringLiteral("2024年05月06日"));
    EXPECT_EQ(text(frame, "日记_日常_标题"), QStringLiteral("2024年05月06日"));
    EXPECT_EQ(text(frame, "日记_主线_内容"), QString::fromStdString(StoryLine(2)));
    EXPECT_TRUE(text(frame, "日记_日常_内容").startsWith(QStringLiteral("这是第2条日常,")));
    EXPECT_TRUE(frame.previousButton()->isVisible());
    EXPECT_FALSE(frame.nextButton()->isVisible());

    press(frame.previousButton());
    EXPECT_EQ(text(frame, "日记_主线_内容"), QString::fromStdString(StoryLine(1)));
    EXPECT_EQ(text(frame, "日记_日常_内容"), QStringLiteral("这是第1条日常"));
    EXPECT_FALSE(frame.previousButton()->isVisible()) << "previous hides itself on entry 0";
    EXPECT_TRUE(frame.nextButton()->isVisible());

    press(frame.nextButton());
    EXPECT_EQ(text(frame, "日记_主线_内容"), QString::fromStdString(StoryLine(2)));

    // Reopening while on an older page goes back to the newest entry.
    press(frame.previousButton());
    frame.OpenDiary();
    EXPECT_EQ(state.page, 1);

    press(frame.closeButton());
    EXPECT_FALSE(frame.isVisible());
}

// The overlay steps aside while a full-screen window is active; the diary opened or closed meanwhile
// (from the tray menu) is open or closed when the overlay shows again, and says so once.
TEST_F(DiaryFrameTest, OpensAndClosesWhileTheWindowIsHidden)
{
    DiarySetUp(state, dir.path().toStdString(), "2024年05月06日");
    DiaryFrame frame(state, &window);
    std::vector<bool> said;
    QObject::connect(&frame, &DiaryFrame::visibilityChanged, [&](bool shown) { said.push_back(shown); });
    frame.OpenDiary();
    frame.OpenDiary();
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(said, std::vector<bool>{true});
    press(frame.closeButton());
    EXPECT_TRUE(frame.isHidden());
    window.show();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(said, (std::vector<bool>{true, false}));
}

} // namespace
