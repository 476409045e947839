// Starts the real program in a fresh run directory on a private X server with a window manager, as a
// user would, and checks what a first start leaves on disk and what a second copy does.
#include "platform/filebytes.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs a command and returns its standard output, trimmed.
std::string output(const QString &program, const QStringList &args, const QProcessEnvironment &env, int timeoutMs = 15000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(timeoutMs);
    return p.readAllStandardOutput().trimmed().toStdString();
}

template <typename F>
bool waitFor(F condition, std::chrono::milliseconds limit = 15s)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("startup-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        m_runDir = m_root / "桌面宠物";
        for (const char *d : {"data", "runtime", "home"})
            fs::create_directories(m_root / d);
        fs::permissions(m_root / "runtime", fs::perms::owner_all);
        fs::create_directories(m_runDir);
        fs::copy_file(DESKPET_EXE, m_runDir / "deskpet");

        const QString display = QStringLiteral(":%1").arg(600 + ::getpid() % 300);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("DISPLAY", display);
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        m_env.insert("XDG_DATA_HOME", QString::fromStdString((m_root / "data").string()));
        m_env.insert("XDG_RUNTIME_DIR", QString::fromStdString((m_root / "runtime").string()));
        m_env.insert("HOME", QString::fromStdString((m_root / "home").string()));
        m_env.insert("BROWSER", "true"); // the first start opens a page; nothing should pop up here

        m_xvfb.setProcessEnvironment(m_env);
        m_xvfb.start("Xvfb", {display, "-screen", "0", "1280x800x24", "-noreset", "-nolisten", "tcp"});
        ASSERT_TRUE(waitFor([&] { return output("xdpyinfo", {}, m_env, 2000).find("dimensions") != std::string::npos; }));
        m_wm.setProcessEnvironment(m_env);
        m_wm.start("openbox", {});
        std::this_thread::sleep_for(500ms);
    }

    void TearDown() override
    {
        for (QProcess *p : {&m_first, &m_second, &m_wm, &m_xvfb}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        fs::remove_all(m_root);
    }

    void startCopy(QProcess &p)
    {
        p.setProcessEnvironment(m_env);
        p.setWorkingDirectory(QString::fromStdString(m_root.string()));
        p.start(QString::fromStdString((m_runDir / "deskpet").string()), {});
        ASSERT_TRUE(p.waitForStarted());
    }

    std::string configText() const
    {
        return TextCodec::gbkToUtf8(FileBytes::read((m_runDir / "bin" / "配置.ini").string()).value_or(""));
    }

    fs::path m_root;
    fs::path m_runDir;
    QProcessEnvironment m_env;
    QProcess m_xvfb, m_wm, m_first, m_second;
};

TEST_F(StartupTest, FirstStartCreatesTheTreeAndSecondCopyRaisesTheFirst)
{
    startCopy(m_first);
    ASSERT_TRUE(waitFor([&] { return configText().find("进程名=deskpet") != std::string::npos; })) << configText();

    const fs::path bin = m_runDir / "bin";
    for (const char *dir : {"", "自定义角色", "肚子", "音乐", "肚子/大肠", "肚子/桌面"})
        EXPECT_TRUE(fs::is_directory(bin / dir)) << dir;
    EXPECT_NE(configText().find("[软件配置]\r\n主目录=" + bin.string() + "\r\n"), std::string::npos) << configText();

    // The launch record: run directory, "||", executable name; GBK, no line break.
    EXPECT_EQ(FileBytes::read((m_root / "data" / "pmrk.dat").string()).value_or(""),
              TextCodec::utf8ToGbk(m_runDir.string() + "||deskpet"));

    // Wait until the overlay is mapped, then start a second copy.
    std::string window;
    ASSERT_TRUE(waitFor([&] {
        window = output("xdotool", {"search", "--name", "^ZQV2333$"}, m_env, 3000);
        return !window.empty();
    }));
    window = window.substr(0, window.find('\n'));

    startCopy(m_second);
    std::string box;
    ASSERT_TRUE(waitFor([&] {
        box = output("xdotool", {"search", "--name", "^友情提醒:$"}, m_env, 3000);
        return !box.empty();
    })) << "the second copy shows its warning";
    EXPECT_EQ(m_second.state(), QProcess::Running) << "it waits until the box is closed";
    output("xdotool", {"key", "--window", QString::fromStdString(box.substr(0, box.find('\n'))), "Return"}, m_env);

    ASSERT_TRUE(m_second.waitForFinished(10000));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0);
    EXPECT_EQ(m_first.state(), QProcess::Running) << "exactly one copy keeps running";

    // The running copy's main window is now kept on top, though its "总在最前" switch is off.
    EXPECT_TRUE(waitFor([&] {
        return output("xprop", {"-id", QString::fromStdString(window), "_NET_WM_STATE"}, m_env, 3000)
                   .find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }, 5s));
    EXPECT_EQ(configText().find("总在最前=1"), std::string::npos);
}

} // namespace
