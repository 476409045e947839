// The music player's window on a real X server: it lists the audio files of its folder, plays nothing
// until asked, then plays, pauses and names what plays.

#include "companions/music/musicfolder.h"
#include "companions/music/musicwindow.h"

#include "config/configstore.h"

#include "../support/processtesting.h"
#include "../support/testapplication.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtEndian>

#include <cmath>

namespace {

using namespace processtest;

// One second of a 440 Hz tone, 16-bit mono PCM at 22050 Hz.
std::string toneWav()
{
    // One second of samples, so the data is 22050 × 2 = 44100 bytes.
    const int rate = 22050, samples = rate;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        // The peak of 8000 lies well inside the 16-bit range of ±32767, so the cast cannot
        // overflow.
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
        // WAV samples are stored low byte first; for v = -2 the two bytes are FE, then FF.
        data.push_back(static_cast<char>(v & 0xFF));
        data.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    auto u32 = [](uint32_t v) { std::string s(4, '\0'); qToLittleEndian(v, s.data()); return s; };
    auto u16 = [](uint16_t v) { std::string s(2, '\0'); qToLittleEndian(v, s.data()); return s; };
    // 36 is what follows the RIFF size field before the samples: 4 for "WAVE", 8 + 16 for the
    // format chunk, 8 for the data chunk's head. With 44100 bytes of samples the field holds
    // 44136.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

// Runs the event loop until condition holds: the player's audio is fed from this thread's loop, which a
// sleeping wait would starve.
template <typename F>
bool waitRunningEvents(F condition, int limitMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested first, so one that already holds returns without running any events.
    while (!condition() && clock.elapsed() < limitMs) {
        // Each turn runs a loop of its own for 20 ms, then looks at the condition again.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, so a condition met during the last turn before the limit still counts.
    return condition();
}

TEST(MusicPlayer, FindsItsFolderThroughTheConfigurationOrBesideItself)
{
    TempDir root("music");
    const fs::path bin = root.path() / "bin";
    fs::create_directories(bin);
    const QString binDir = QString::fromStdString(bin.string());
    EXPECT_EQ(MusicFolder(binDir), binDir + "/音乐") << "no configuration file";
    // The configured directory already ends in "bin" and the test does not create it: the expected
    // answer is that text with "/音乐" appended.
    ConfigStore(bin / "配置.ini").WriteSetting("主目录", "/srv/桌宠 目录/bin");
    EXPECT_EQ(MusicFolder(binDir), QStringLiteral("/srv/桌宠 目录/bin/音乐"));
}

// A sound server of the test's own whose only device is a null sink, so playing needs no sound card.
class NullSoundServer {
public:
    NullSoundServer()
    {
        const QString dir = QString::fromStdString(m_dir.path().string());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", dir);
        env.insert("HOME", dir);
        m_server.setProcessEnvironment(env);
        // Kept in the foreground, the server stays this QProcess's child, so the destructor's kill
        // reaches it. "-n" skips the default script, which leaves only the two modules named here,
        // and the idle time of -1 keeps it running with no client connected.
        m_server.start("pulseaudio", {"--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
                                      "--load=module-null-sink sink_name=null",
                                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir + "/native"});
        EXPECT_TRUE(m_server.waitForStarted()) << "pulseaudio is installed (scripts/packages.txt)";
        // Started is not yet listening: the socket file shows that the protocol module is loaded
        // and a player can connect.
        EXPECT_TRUE(waitFor([&] { return fs::exists(m_dir.path() / "native"); }));
        qputenv("PULSE_SERVER", ("unix:" + dir + "/native").toUtf8());
    }
    ~NullSoundServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

private:
    // Declared before the process, so the folder with the socket is destroyed after it.
    TempDir m_dir{"pulse"};
    QProcess m_server;
};

TEST(MusicPlayer, ListsTheSongsAndPlaysOneWhenAsked)
{
    PrepareMediaBackend();
    EnsureTestApplication<QApplication>();
    // Created before the window, so it is there when the player opens its output and outlives the
    // window at the end of the test.
    NullSoundServer sound;
    TempDir root("music");
    const fs::path folder = root.path() / "音乐";
    // A folder with a song's extension, which must not be listed.
    fs::create_directories(folder / "子目录.wav");
    FileBytes::write((folder / "小曲 2.wav").string(), toneWav());
    // The capital extension must count as audio too. The names also fix the order: compared
    // character by character, "10" comes before "2", though it is the larger number.
    FileBytes::write((folder / "小曲 10.WAV").string(), toneWav());
    FileBytes::write((folder / "说明.txt").string(), "not music");

    MusicWindow window(QString::fromStdString(folder.string()));
    window.show();
    auto *list = window.findChild<QListWidget *>("列表_曲目");
    auto *label = window.findChild<QLabel *>("标签_正在播放");
    auto *button = window.findChild<QPushButton *>("按钮_播放");
    ASSERT_TRUE(list && label && button);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "小曲 10.WAV");
    EXPECT_EQ(list->item(1)->text(), "小曲 2.wav");
    EXPECT_EQ(window.player()->playbackState(), QMediaPlayer::StoppedState) << "plays nothing until asked";
    EXPECT_EQ(label->text(), "未在播放");
    EXPECT_EQ(button->text(), "播放");

    // The second row, so that playing the selected song differs from simply playing the first.
    list->setCurrentRow(1);
    button->click();
    // The state alone could change without sound being consumed; a position past 100 ms shows that
    // playback advances. The tone lasts a second, which leaves time to pause it before it ends.
    ASSERT_TRUE(waitRunningEvents([&] {
        return window.player()->playbackState() == QMediaPlayer::PlayingState && window.player()->position() > 100;
    })) << "state " << window.player()->playbackState() << ", error " << window.player()->errorString().toStdString();
    EXPECT_EQ(label->text(), "正在播放: 小曲 2.wav");
    EXPECT_EQ(button->text(), "暂停");

    button->click();
    EXPECT_TRUE(waitRunningEvents([&] {
        return window.player()->playbackState() == QMediaPlayer::PausedState;
    }));
    EXPECT_EQ(label->text(), "已暂停: 小曲 2.wav");

    // The slider counts in percent and the output from 0 to 1, so 20 becomes 0.2.
    window.findChild<QSlider *>("滑块_音量")->setValue(20);
    EXPECT_FLOAT_EQ(window.player()->audioOutput()->volume(), 0.2f);
}

} // namespace
