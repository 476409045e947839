// The program's own help window: the page in both languages, links within it, and links it cannot open.
#include "../support/testapplication.h"
#include "windows/helpwindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HelpWindow, ShowsTheBuiltInPageInEitherLanguage)
{
    EnsureTestApplication<QApplication>();
    // Each page is paired with a word in its own language, so opening the other page, or none at
    // all, fails the check. The food names are looked for in Chinese on both pages.
    for (const auto &[page, heading] : {std::pair{"qrc:/help/help.zh.html", "喂食"}, std::pair{"qrc:/help/help.en.html", "Feeding"}}) {
        HelpWindow window{QUrl(QString::fromUtf8(page))};
        const QString text = window.browser()->toPlainText();
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << page;
        // The food table is there, its rows in order.
        EXPECT_LT(text.indexOf("鸡腿"), text.indexOf("猪腿")) << page;
        EXPECT_LT(text.indexOf("猪腿"), text.indexOf("烤全羊")) << page;
        EXPECT_LT(text.indexOf("烤全羊"), text.indexOf("bilibili")) << page;
        EXPECT_EQ(window.windowTitle(), "桌宠帮助");
    }
}

TEST(HelpWindow, LinksWithinThePageMoveToTheirPlaceAndWebLinksGoToTheBrowserOrSaySo)
{
    EnsureTestApplication<QApplication>();
    std::vector<QUrl> asked;
    bool browserThere = true;
    // The second argument takes the place of the system browser: it records each address it is
    // given, and its return value tells the window whether the link was opened.
    HelpWindow window(QUrl("qrc:/help/help.en.html"), [&](const QUrl &url) {
        asked.push_back(url);
        return browserThere;
    });
    // The small size makes the page longer than the view, and the events let it be laid out before
    // the scroll bar is read.
    window.resize(500, 400);
    window.show();
    QApplication::processEvents();
    QScrollBar *bar = window.browser()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);

    window.followLink(QUrl("#files")); // far down the page
    EXPECT_GT(bar->value(), 0);
    const int atFiles = bar->value();
    window.followLink(QUrl("#pet"));
    EXPECT_LT(bar->value(), atFiles);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(window.notice(), "");

    window.followLink(QUrl("https://www.nmc.cn/"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QUrl("https://www.nmc.cn/"));
    EXPECT_EQ(window.notice(), "");

    // The opener is still asked, but its false answer must turn into the notice.
    browserThere = false;
    window.followLink(QUrl("https://www.nmc.cn/"));
    EXPECT_EQ(window.notice(), "打不开这个链接:https://www.nmc.cn/");
    // Neither is anything but a web page handed out.
    window.followLink(QUrl("file:///etc/passwd"));
    // Two web links make the count of 2; the file link gives a notice without reaching the opener.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(window.notice(), "打不开这个链接:file:///etc/passwd");
}

} // namespace
