// The first start of the real program shows its help page: in the user's browser from a local file, in
// the user's language, or, when no browser can be started, in a window of its own.
#include "programfixture.h"

#include <QUrl>

#include <fstream>

namespace {

using namespace programtest;

class HelpTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        startDisplay(false);
        // A first start (no "CG剧情"), never on the public network.
        config.WriteSetting("时间源", "http://127.0.0.1:9/");
        config.WriteSetting("天气服务", "127.0.0.1:9");
    }
};

TEST_F(HelpTest, FirstStartOpensTheLocalHelpPageInTheUsersLanguageInTheBrowser)
{
    // A browser that writes down what it was asked to open.
    const fs::path asked = m_root / "tmp" / "browser-asked";
    const fs::path browser = m_root / "browser";
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s' \"$1\" > " << asked.string() << ".new && mv " << asked.string()
                           << ".new " << asked.string() << "\n";
    fs::permissions(browser, fs::perms::owner_all);
    m_env.insert("BROWSER", QString::fromStdString(browser.string()));
    startProgram(m_program);

    ASSERT_TRUE(waitFor([&] { return fs::exists(asked); }, 15s)) << "the browser was not started";
    const QUrl url(QString::fromStdString(FileBytes::read(asked.string()).value_or("")));
    ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
    EXPECT_TRUE(url.toLocalFile().endsWith("/help.zh.html")) << url.toString().toStdString();
    const std::string page = FileBytes::read(url.toLocalFile().toStdString()).value_or("");
    EXPECT_NE(page.find("<html lang=\"zh-CN\">"), std::string::npos);
    EXPECT_NE(page.find("鸡腿"), std::string::npos) << "the food table";
    // The browser could show it: no window of the program's own.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(window("^桌宠帮助$").isEmpty());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(HelpTest, WithoutABrowserTheFirstStartShowsTheHelpPageInItsOwnWindow)
{
    m_env.insert("BROWSER", "false"); // a browser that cannot show anything
    startProgram(m_program);

    QRect help;
    ASSERT_TRUE(waitFor([&] { return !(help = window("^桌宠帮助$")).isEmpty(); }, 15s))
        << "no help window of the program's own";
    // Readable: a good part of the screen, all of it on the screen.
    EXPECT_GE(help.width(), 600);
    EXPECT_GE(help.height(), 500);
    EXPECT_TRUE(QRect(0, 0, ScreenWidth, ScreenHeight).contains(help)) << help.x() << "," << help.y();
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
