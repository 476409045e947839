// Message boxes fit their titles and their texts: the window manager draws the title in a bold font
// beside the window's buttons, so a box sized by a short text alone cut a long title.
#include "../support/testapplication.h"
#include "windows/messageboxfit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// At least what any title bar takes: the title in bold and three buttons of 32 pixels.
int titleBarFloor(const QString &title, const QFont &font)
{
    if (title.isEmpty())
        return 0;
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + 3 * 32;
}

TEST(MessageBoxFit, EveryBoxHasRoomForItsTitleAndItsText)
{
    EnsureTestApplication<QApplication>();
    struct Case {
        const char *title;
        const char *text;
    };
    const Case cases[] = {
        {"设置自定义角色成功!", "请重启软件查看效果"},    // a long title over a short text
        {"设置官方角色成功!", "请重启软件查看效果"},
        {"友情提醒:", "已经有一个桌宠了哦,请勿重复运行"}, // a short title over a longer text
        {"", "音乐播放器没有启动"},                       // no title at all
        {"deskpet", "the run directory /home/someone/a/rather/long/path/that/goes/on/and/on/deskpet/bin is "
                    "not a folder that can be written, so the program keeps nothing and ends here"},
    };
    for (const Case &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        const QString text = QString::fromUtf8(c.text);
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
        FitMessageBox(box);
        box.show();
        QApplication::processEvents();

        const int screenWidth = box.screen()->availableGeometry().width();
        EXPECT_GE(box.width(), std::min(titleBarFloor(title, box.font()), screenWidth)) << c.title;
        EXPECT_LE(box.width(), screenWidth) << c.title;
        const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << c.title;
        else
            EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(text)) << c.title;
        box.close();
    }
}

TEST(MessageBoxFit, TitleBarWidthGrowsWithTheTitleAndIsNothingWithoutOne)
{
    EnsureTestApplication<QApplication>();
    const QFont font = QApplication::font();
    EXPECT_EQ(TitleBarWidth(QString(), font), 0);
    const int shortTitle = TitleBarWidth(QStringLiteral("提醒"), font);
    const int longTitle = TitleBarWidth(QStringLiteral("设置自定义角色成功!"), font);
    EXPECT_GE(shortTitle, titleBarFloor(QStringLiteral("提醒"), font));
    EXPECT_GT(longTitle, shortTitle);
}

} // namespace
