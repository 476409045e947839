// The first start in an empty run directory and a second copy started beside the first.
#include "programfixture.h"

#include <csignal>

namespace {

using namespace programtest;

class StartupTest : public ProgramFixture {
protected:
    void SetUp() override { startDisplay(true); }
};

TEST_F(StartupTest, FirstStartCreatesTheTreeAndSecondCopyRaisesTheFirst)
{
    fs::remove_all(m_runDir / "bin"); // an empty run directory
    startProgram(m_program);
    ASSERT_TRUE(waitFor([&] { return configText().find("进程名=deskpet") != std::string::npos; })) << configText();

    const fs::path bin = m_runDir / "bin";
    for (const char *dir : {"", "自定义角色", "肚子", "音乐", "肚子/大肠", "肚子/桌面"})
        EXPECT_TRUE(fs::is_directory(bin / dir)) << dir;
    EXPECT_NE(configText().find("[软件配置]\r\n主目录=" + bin.string() + "\r\n"), std::string::npos) << configText();

    // The launch record: run directory, "||", executable name; GBK, no line break. It is written
    // just after the configuration keys, so it may lag them by a moment.
    const std::string record = TextCodec::utf8ToGbk(m_runDir.string() + "||deskpet");
    EXPECT_TRUE(waitFor([&] { return FileBytes::read((m_root / "data" / "pmrk.dat").string()).value_or("") == record; }))
        << FileBytes::read((m_root / "data" / "pmrk.dat").string()).value_or("");

    // Wait until the overlay is mapped, then start a second copy.
    std::string window;
    ASSERT_TRUE(waitFor([&] {
        window = run("xdotool", {"search", "--name", "^ZQV2333$"}, 3000);
        return !window.empty();
    }));
    window = window.substr(0, window.find('\n'));

    startProgram(m_second);
    std::string box;
    ASSERT_TRUE(waitFor([&] {
        box = run("xdotool", {"search", "--name", "^友情提醒:$"}, 3000);
        return !box.empty();
    })) << "the second copy shows its warning";
    EXPECT_EQ(m_second.state(), QProcess::Running) << "it waits until the box is closed";
    xdotool({"key", "--window", QString::fromStdString(box.substr(0, box.find('\n'))), "Return"});

    ASSERT_TRUE(m_second.waitForFinished(10000));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0);
    EXPECT_EQ(m_program.state(), QProcess::Running) << "exactly one copy keeps running";

    // The running copy's main window is now kept on top, though its "总在最前" switch is off.
    EXPECT_TRUE(waitFor([&] {
        return run("xprop", {"-id", QString::fromStdString(window), "_NET_WM_STATE"}, 3000)
                   .find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }, 5s));
    EXPECT_EQ(configText().find("总在最前=1"), std::string::npos);
}

} // namespace

namespace {

// A Wayland session without a chosen Qt platform: the program goes through XWayland (here the test's X
// server stands in for it) and says so; with a platform chosen it keeps that one and says nothing.
TEST_F(StartupTest, UnderWaylandRunsThroughXWaylandAndSaysSo)
{
    const std::string note = "running through XWayland";
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "platform chosen" : "no platform chosen");
        notFirstStart();
        m_env.insert("WAYLAND_DISPLAY", "wayland-test-none"); // no such socket: only X can work
        if (chosen)
            m_env.insert("QT_QPA_PLATFORM", "xcb");
        else
            m_env.remove("QT_QPA_PLATFORM");
        startProgram(m_program);
        ASSERT_TRUE(waitFor([&] { return !run("xdotool", {"search", "--onlyvisible", "--name", "^ZQV2333$"}).empty(); }))
            << "no overlay on the X server";
        m_program.terminate();
        ASSERT_TRUE(m_program.waitForFinished(10000));
        const std::string errors = m_program.readAllStandardError().toStdString();
        EXPECT_EQ(errors.find(note) != std::string::npos, !chosen) << errors;
    }
}

} // namespace

namespace {

// A second copy that shows its warning ends when asked to, as any program does, without its box being
// answered; the running copy is left alone.
TEST_F(StartupTest, ASecondCopyShowingItsWarningEndsOnTerminationSignals)
{
    notFirstStart();
    startProgram(m_program);
    ASSERT_TRUE(waitFor([&] { return !run("xdotool", {"search", "--onlyvisible", "--name", "^ZQV2333$"}, 3000).empty(); }));
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        startProgram(m_second);
        ASSERT_TRUE(waitFor([&] { return !run("xdotool", {"search", "--onlyvisible", "--name", "^友情提醒:$"}, 3000).empty(); }))
            << "the second copy shows its warning";
        ::kill(static_cast<pid_t>(m_second.processId()), signal);
        ASSERT_TRUE(m_second.waitForFinished(5000)) << "it ends without the box being answered";
        EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_second.exitCode(), 0);
        EXPECT_EQ(m_program.state(), QProcess::Running);
    }
}

// The box that says the run directory cannot be used (its name holds a line break) ends on SIGTERM too.
TEST_F(StartupTest, TheRunDirectoryBoxEndsOnTermination)
{
    const fs::path folder = m_root / "换\n行";
    fs::create_directories(folder);
    fs::copy_file(DESKPET_EXE, folder / "deskpet");
    m_program.setProcessEnvironment(m_env);
    m_program.start(QString::fromStdString((folder / "deskpet").string()), {});
    ASSERT_TRUE(m_program.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return !run("xdotool", {"search", "--onlyvisible", "--name", "^deskpet$"}, 3000).empty(); }))
        << "the box shows";
    m_program.terminate();
    ASSERT_TRUE(m_program.waitForFinished(5000)) << "it ends without the box being answered";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 1);
}

// Without an X display to open (none named, no server at the one named, a remote one that refuses), the
// program says so in its own words, naming the display it tried, and ends with status 1.
TEST(NoDisplay, SaysItNeedsAnX11DisplayAndEndsWithStatus1)
{
    const fs::path root = fs::temp_directory_path() / ("nodisplay-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "pet");
    fs::copy_file(DESKPET_EXE, root / "pet" / "deskpet");
    // A display number with no server: no socket of that number, and its TCP port is the same number's.
    int number = 3000 + ::getpid() % 2000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    const struct {
        const char *display; // nullptr: DISPLAY not set
        std::string named;
    } cases[] = {
        {nullptr, "DISPLAY is not set"},
        {"local", "\":" + std::to_string(number) + "\""},
        {"remote", "\"127.0.0.1:" + std::to_string(number) + "\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        if (c.display)
            env.insert("DISPLAY", QString::fromStdString(c.named.substr(1, c.named.size() - 2)));
        env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root.string()));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString((root / "pet" / "deskpet").string()), {});
        ASSERT_TRUE(p.waitForFinished(15000));
        const std::string errors = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errors;
        EXPECT_EQ(p.exitCode(), 1) << errors;
        EXPECT_NE(errors.find("deskpet: needs an X11 display"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_EQ(errors.find("einstall"), std::string::npos) << errors;
    }
    fs::remove_all(root);
}

} // namespace
