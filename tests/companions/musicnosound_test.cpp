// The music player on a machine without a sound server: it says that there is no audio output, plays
// nothing and stays open, in its window here and as the real program driven with xdotool.

#include "companions/music/musicwindow.h"

#include "../support/processtesting.h"
#include "../support/testapplication.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

#include <cmath>

namespace {

using namespace processtest;

// A tenth of a second of silence, 16-bit mono PCM at 8000 Hz.
std::string silentWav()
{
    const std::string data(1600, '\0');
    auto u32 = [](uint32_t v) { std::string s(4, '\0'); qToLittleEndian(v, s.data()); return s; };
    auto u16 = [](uint16_t v) { std::string s(2, '\0'); qToLittleEndian(v, s.data()); return s; };
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
           u32(16000) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool sameColours(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qRgb(qRed(a.pixel(x, y)), qGreen(a.pixel(x, y)), qBlue(a.pixel(x, y))) !=
                qRgb(qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y))))
                return false;
    return true;
}

const QString NoOutput = QStringLiteral("没有可用的音频输出,无法播放");

// No sound server for this process and the programs it starts: none named, a runtime folder of its own
// where none listens, and none started on demand. Then the application and a bin/音乐 with two songs.
class NoSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_root.path() / "runtime");
        fs::permissions(m_root.path() / "runtime", fs::perms::owner_all);
        FileBytes::write(m_root / "client.conf", "autospawn = no\n");
        ::unsetenv("PULSE_SERVER");
        ::setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
        ::setenv("PULSE_CLIENTCONFIG", (m_root / "client.conf").c_str(), 1);
        // The player speaks Chinese, as the window made here does (it loads no translation).
        ::setenv("LANGUAGE", "zh_CN", 1);
        PrepareMediaBackend();
        EnsureTestApplication<QApplication>();
        fs::create_directories(m_root.path() / "bin" / "音乐");
        for (const char *song : {"一.wav", "二.wav"})
            FileBytes::write((m_root.path() / "bin" / "音乐" / song).string(), silentWav());
    }
    QString folder() const { return QString::fromStdString((m_root.path() / "bin" / "音乐").string()); }

    TempDir m_root{"musicnosound"};
};

TEST_F(NoSoundTest, TheWindowSaysThereIsNoOutputAndPlaysNothing)
{
    ASSERT_FALSE(AudioOutputAvailable()) << "a sound server answers this test";
    MusicWindow window(folder());
    window.show();
    auto *label = window.findChild<QLabel *>("标签_正在播放");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), NoOutput) << "said before anything is pressed";
    for (const char *button : {"按钮_播放", "按钮_下一首", "按钮_上一首"}) {
        SCOPED_TRACE(button);
        window.findChild<QPushButton *>(button)->click();
        runEvents(300); // long enough for a player's audio thread to start
        EXPECT_EQ(window.player()->playbackState(), QMediaPlayer::StoppedState);
        EXPECT_EQ(label->text(), NoOutput);
    }
}

TEST_F(NoSoundTest, TheRealPlayerStaysOpenWhenPlayIsPressed)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "runs on an X server";
    const fs::path bin = m_root.path() / "bin";
    const std::string exe = copyProgram(std::string(BUILD_DIR) + "/桌宠_音乐", bin, "桌宠_音乐");
    QProcess player;
    player.start(QString::fromStdString(exe), {});
    ASSERT_TRUE(player.waitForStarted());
    const auto xdotool = [](const QStringList &args) {
        QProcess p;
        p.start("xdotool", args);
        p.waitForFinished(5000);
        return p.readAllStandardOutput().trimmed().toStdString();
    };
    std::string window;
    ASSERT_TRUE(waitFor([&] {
        window = xdotool({"search", "--onlyvisible", "--pid", QString::number(player.processId()), "--name", "^桌宠音乐$"});
        return !window.empty();
    }, 10s)) << "its window shows";
    window = window.substr(0, window.find('\n'));

    // Where its buttons are: the same window made here (same folder, same fonts), never put on screen.
    MusicWindow twin(folder());
    twin.setAttribute(Qt::WA_DontShowOnScreen);
    twin.show();
    const auto centre = [&](const char *name) {
        const QWidget *w = twin.findChild<QWidget *>(name);
        return w->mapTo(&twin, w->rect().center());
    };
    for (const char *button : {"按钮_播放", "按钮_下一首"}) {
        SCOPED_TRACE(button);
        const QPoint at = centre(button);
        xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(at.x()), QString::number(at.y()),
                 "click", "1"});
        EXPECT_FALSE(player.waitForFinished(1500)) << "it stays open; exit code " << player.exitCode();
    }

    // It says so in its window: the caption reads as the twin's.
    auto *label = twin.findChild<QLabel *>("标签_正在播放");
    ASSERT_EQ(label->text(), NoOutput);
    const QRect area(label->mapTo(&twin, QPoint(0, 0)), label->size());
    QProcess shot;
    shot.start("import", {"-window", QString::fromStdString(window), "png:-"});
    shot.waitForFinished(10000);
    const QImage seen = QImage::fromData(shot.readAllStandardOutput(), "PNG").copy(area);
    const QImage expected = label->grab().toImage();
    EXPECT_TRUE(sameColours(seen, expected)) << "the caption says there is no audio output";

    player.terminate();
    ASSERT_TRUE(player.waitForFinished(5000));
    EXPECT_EQ(player.readAllStandardError().toStdString().find("listing codecs"), std::string::npos)
        << "no stray debug line of the media backend";
}

} // namespace
