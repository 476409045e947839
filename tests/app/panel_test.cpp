// The settings panel, the customisation window and the tray icon in the real program, seen on the
// screen and driven with the pointer under a window manager.
#include "programfixture.h"

#include <QPainter>

namespace {

using namespace programtest;

constexpr int Ground = ScreenHeight;
constexpr int PetX = 400; // where the main pet sits

class PanelTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        startDisplay(true);
        notFirstStart();
    }

    void click(QPoint at, const char *button = "1") const
    {
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        std::this_thread::sleep_for(150ms);
        xdotool({"click", button});
        std::this_thread::sleep_for(250ms);
    }

    // Where the pet is drawn, leaving out the open panel (lit too).
    QRect petBoxBeside(const QRect &panel) const
    {
        QImage shot = screenshot().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&shot);
        painter.fillRect(panel.adjusted(-2, -2, 2, 2), Qt::black);
        painter.end();
        return petBox(shot);
    }

    // Starts the program with the main pet sitting at PetX, right-clicks it and returns the panel's place.
    QRect startAndOpenPanel()
    {
        startProgram(m_program, sittingAt(PetX));
        const PetInView pet = waitUntilPressable();
        if (!pet.pressable)
            return {};
        click(pet.grip, "3");
        QRect panel;
        waitFor([&] { return !(panel = window("桌宠设置")).isEmpty(); }, 5s);
        return panel;
    }

    static QPoint pageButton(const QRect &panel, int page) { return panel.topLeft() + QPoint(51 + page * 70, 284); }
    // The settings page's boxes, three to a row, and its buttons.
    static QPoint settingsBox(const QRect &panel, int i)
    {
        return panel.topLeft() + QPoint(42 + (i % 3) * 92, 119 + (i / 3) * 22);
    }
    static QPoint settingsButton(const QRect &panel, int i) { return panel.topLeft() + QPoint(64 + i * 92, 243); }
};

TEST_F(PanelTest, OpensAboveThePetStaysUntilTouchedAndStoresSwitchesAtOnce)
{
    config.WriteSetting("饥饿模式", "1");
    QRect panel = startAndOpenPanel();
    ASSERT_FALSE(panel.isEmpty()) << "a right click on the pet opens the panel";
    EXPECT_EQ(panel.size(), QSize(313, 304));
    // Standing counts to within 20 pixels of the ground (some pictures end above their feet).
    EXPECT_NEAR(panel.bottom() + 1, Ground - 90, 20) << "its bottom on the pet's top";

    // Never touched: it stays.
    xdotool({"mousemove", "5", "5"});
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(window("桌宠设置").isEmpty()) << "a panel the pointer never touched stays open";

    click(pageButton(panel, 2));
    click(settingsBox(panel, 3)); // 饥饿模式, ticked at start: now off
    // Written behind the window's back, a moment later.
    EXPECT_TRUE(waitFor([&] { return config.ReadSetting("饥饿模式") == "0"; }, 2s)) << "the stored switch was ticked";
    click(settingsBox(panel, 3));
    EXPECT_TRUE(waitFor([&] { return config.ReadSetting("饥饿模式") == "1"; }, 2s)) << "written at once";

    // Over it and out: it goes.
    glide(panel.center(), {panel.center().x(), 5}, 20);
    EXPECT_TRUE(waitFor([&] { return window("桌宠设置").isEmpty(); }, 2s)) << "the pointer left it";
}

TEST_F(PanelTest, TheSizeSliderMakesTheNextCloneBiggerAndClonesGoWithTheirButton)
{
    const QRect panel = startAndOpenPanel();
    ASSERT_FALSE(panel.isEmpty());
    click(pageButton(panel, 2));
    // Two clicks on the groove right of the handle: two page steps, 10 -> 30.
    click(panel.topLeft() + QPoint(240, 189));
    click(panel.topLeft() + QPoint(240, 189));
    EXPECT_TRUE(waitFor([&] { return config.ReadAttribute("千分比") == "30"; }, 2s)) << config.ReadAttribute("千分比");
    click(settingsButton(panel, 0)); // 分身+1
    // The clone appears at the top edge, above the main pet on the ground: what is lit in the upper
    // half of the screen is the clone alone.
    QRect clone;
    EXPECT_TRUE(waitFor([&] {
        clone = petBox().intersected(QRect(0, 0, ScreenWidth, ScreenHeight / 2));
        return clone.height() > 200;
    }, 5s)) << "a clone three times the size: lit " << clone.width() << "x" << clone.height();

    ASSERT_FALSE(window("桌宠设置").isEmpty()) << "the pointer never left the panel";
    click(settingsButton(panel, 1)); // 清除分身
    QRect left;
    EXPECT_TRUE(waitFor([&] {
        left = petBoxBeside(panel);
        return !left.isEmpty() && left.height() < 120;
    }, 5s)) << "only the main pet is left: lit " << left.width() << "x" << left.height();
}

TEST_F(PanelTest, TheExitBoxEndsTheProgramWithCodeZero)
{
    const QRect panel = startAndOpenPanel();
    ASSERT_FALSE(panel.isEmpty());
    click(pageButton(panel, 2));
    click(settingsBox(panel, 8)); // 退出桌宠
    ASSERT_TRUE(m_program.waitForFinished(5000));
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_EQ(config.ReadSetting("退出桌宠"), "");
}

TEST_F(PanelTest, TheCustomisationWindowInstallsADroppedPictureByTheFolderName)
{
    const QRect panel = startAndOpenPanel();
    ASSERT_FALSE(panel.isEmpty());
    click(pageButton(panel, 2));
    click(settingsBox(panel, 7)); // 桌宠DIY
    QRect diy;
    ASSERT_TRUE(waitFor([&] { return !(diy = window("个性化桌宠")).isEmpty(); }, 5s));
    EXPECT_EQ(diy.size(), QSize(421, 406));

    const fs::path folder = m_root / "home" / "空闲动作";
    fs::create_directories(folder);
    fs::copy_file(fs::path(PET_ASSETS_DIR) / "character" / "跳舞.gif", folder / "跳舞.gif");
    FileBytes::write((m_root / "home" / "睡觉.gif").string(), "no picture");
    FileBytes::write((m_root / "home" / "notes.gif").string(), "no action word");
    m_second.setProcessEnvironment(m_env);
    m_second.start(QStringLiteral(DRAGSOURCE_EXE),
                   {"60", "60", QString::fromStdString((folder / "跳舞.gif").string()),
                    QString::fromStdString((m_root / "home" / "睡觉.gif").string()),
                    QString::fromStdString((m_root / "home" / "notes.gif").string())});
    ASSERT_TRUE(m_second.waitForStarted(3000));
    ASSERT_TRUE(m_second.waitForReadyRead(10000)); // "ready"
    std::this_thread::sleep_for(300ms);
    xdotool({"mousemove", "100", "100", "mousedown", "1"});
    std::this_thread::sleep_for(200ms);
    glide({100, 100}, diy.center(), 20);
    std::this_thread::sleep_for(300ms);
    xdotool({"mouseup", "1"});

    const fs::path custom = m_runDir / "bin" / "自定义角色";
    EXPECT_TRUE(waitFor([&] { return fs::exists(custom / "空闲.gif"); }, 5s)) << "跳舞.gif from 空闲动作 is the idle picture";
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(fs::exists(custom / "跳舞.gif"));
    EXPECT_TRUE(waitFor([&] { return FileBytes::read((custom / "睡觉.gif").string()) == "no picture"; }, 5s))
        << "installed as it is, picture or not";
    EXPECT_EQ(std::distance(fs::directory_iterator(custom), fs::directory_iterator()), 2);
}

TEST_F(PanelTest, WithATrayHostTheTrayMenuOpensThePanelAndQuits)
{
    QProcess tray;
    tray.setProcessEnvironment(m_env);
    tray.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                          "--SetDockType", "true"});
    ASSERT_TRUE(tray.waitForStarted(3000));
    std::this_thread::sleep_for(800ms);
    // A pet sits on the ground, away from the tray's strip at the top, where its hair would look like
    // the icon's.
    startProgram(m_program, sittingAt(PetX));
    ASSERT_TRUE(waitFor([&] { return standing(petBox()); }));

    // The icon is the one thing in the tray's strip at the top right.
    QRect icon;
    ASSERT_TRUE(waitFor([&] {
        const QImage shot = screenshot().convertToFormat(QImage::Format_RGB32);
        icon = {};
        for (int y = 0; y < 40; ++y)
            for (int x = ScreenWidth - 200; x < ScreenWidth; ++x)
                if (const QRgb p = shot.pixel(x, y); qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 200)
                    icon |= QRect(x, y, 1, 1); // the face's blue-violet hair
        return icon.width() > 4;
    }, 10s)) << "the tray shows the icon";

    click(icon.center(), "3");
    xdotool({"key", "Down", "Return"}); // "设置"
    EXPECT_TRUE(waitFor([&] { return !window("桌宠设置").isEmpty(); }, 3s)) << "the menu opens the panel";

    click(icon.center(), "3");
    xdotool({"key", "Up", "Return"}); // "退出桌宠", the last item
    EXPECT_TRUE(m_program.waitForFinished(5000)) << "the menu quits";
    EXPECT_EQ(m_program.exitCode(), 0);
    tray.kill();
    tray.waitForFinished(3000);
}

TEST_F(PanelTest, WithoutATrayHostTheProgramRunsWithoutTheIcon)
{
    startProgram(m_program);
    EXPECT_TRUE(waitFor([&] { return !petBox().isEmpty(); }, 30s));
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

} // namespace
