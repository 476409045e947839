// The real program started by a user who cannot read its settings or diary (after a sudo run, a chmod,
// a hand-made special file): it keeps every byte of them, does not take itself for a first start, tells
// the user, and never waits on such a file. Run as the unprivileged user nobody, since root reads anything.
#include "programfixture.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace programtest;

constexpr const char *NoticeTitle = "^我的文件出了点状况$";

// Every file below dir holding exactly bytes.
std::vector<fs::path> holding(const fs::path &dir, const std::string &bytes)
{
    std::vector<fs::path> found;
    for (const auto &entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.file_size() == bytes.size() && FileBytes::read(entry.path().string()) == bytes)
            found.push_back(entry.path());
    return found;
}

class FileSafetyTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to start the program as another user";
        startDisplay(false);
        // The user's own folders; the files a test plants later may belong to root.
        for (const auto &entry : fs::recursive_directory_iterator(m_root))
            ::lchown(entry.path().c_str(), 65534, 65534);
        ::lchown(m_root.c_str(), 65534, 65534);
        // The first start opens the tutorial through the browser: a browser that leaves a mark.
        const fs::path browser = m_root / "browser";
        std::ofstream(browser) << "#!/bin/sh\ntouch " << (m_root / "tmp" / "tutorial-opened").string() << "\n";
        fs::permissions(browser, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        m_env.insert("BROWSER", QString::fromStdString(browser.string()));
    }

    void startAsNobody()
    {
        m_program.setProcessEnvironment(m_env);
        m_program.setWorkingDirectory(QString::fromStdString(m_root.string()));
        m_program.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                    QString::fromStdString((m_runDir / "deskpet").string())});
        ASSERT_TRUE(m_program.waitForStarted());
    }

    bool windowShown(const char *title, std::chrono::milliseconds limit = 30s)
    {
        return waitFor([&] { return !run("xdotool", {"search", "--onlyvisible", "--name", title}, 3000).empty(); },
                       limit);
    }

    fs::path bin() const { return m_runDir / "bin"; }
    std::string settingsPath() const { return (bin() / "配置.ini").string(); }
    std::string diaryPath() const { return (bin() / "日记.txt").string(); }
};

// Settings and a diary the user cannot read: each is moved aside whole when the folder lets the user
// move it, else left exactly as it was; a new start goes on without a tutorial and says what happened.
TEST_F(FileSafetyTest, SettingsAndDiaryTheUserCannotReadKeepEveryByte)
{
    const std::string settings = TextCodec::utf8ToGbk("[软件配置]\r\n总在最前=1\r\nCG剧情=1\r\n时间源=http://127.0.0.1:9/\r\n"
                                                      "天气服务=127.0.0.1:9\r\n; 用户的设置\r\n");
    const std::string diary = TextCodec::utf8ToGbk(
        "{\"日记\":[{\"日期\":\"2024年01月01日\",\"主线\":\"一\",\"日常\":\"1\",\"天气\":\"晴\"},"
        "{\"日期\":\"2024年01月02日\",\"主线\":\"二\",\"日常\":\"2\",\"天气\":\"晴\"},"
        "{\"日期\":\"2024年01月03日\",\"主线\":\"三\",\"日常\":\"3\",\"天气\":\"晴\"},"
        "{\"日期\":\"2024年01月04日\",\"主线\":\"四\",\"日常\":\"4\",\"天气\":\"晴\"},"
        "{\"日期\":\"2024年01月05日\",\"主线\":\"五\",\"日常\":\"5\",\"天气\":\"晴\"}],\"主线下标\":5}");
    struct Case {
        const char *what;
        bool ours;      // the files belong to the user (else to root)
        mode_t mode;
        bool binOurs;   // the user may move files in bin
    };
    const Case cases[] = {
        {"the user's own files, mode 000", true, 0, true},
        {"root's files, mode 600 (after a sudo run)", false, 0600, true},
        {"root's files, mode 600, in root's bin folder", false, 0600, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(bin());
        fs::remove_all(m_root / "tmp" / "tutorial-opened");
        fs::create_directories(bin());
        ::chown(bin().c_str(), c.binOurs ? 65534 : 0, c.binOurs ? 65534 : 0);
        for (const auto &[path, bytes] : {std::pair{settingsPath(), settings}, std::pair{diaryPath(), diary}}) {
            ASSERT_TRUE(FileBytes::write(path, bytes));
            ::chown(path.c_str(), c.ours ? 65534 : 0, c.ours ? 65534 : 0);
            ::chmod(path.c_str(), c.mode);
        }

        startAsNobody();
        EXPECT_TRUE(windowShown(NoticeTitle, 15s)) << "the user is told";
        ASSERT_TRUE(windowShown("^ZQV2333$")) << "the pet runs on";
        // The diary is set up at the end of the creation handler, after the tutorial of a first start.
        if (c.binOurs) {
            EXPECT_TRUE(waitFor([&] { return FileBytes::read(diaryPath()).has_value(); })) << "a new diary";
        } else {
            std::this_thread::sleep_for(3s);
        }
        m_program.terminate();
        ASSERT_TRUE(m_program.waitForFinished(10000));
        const std::string errors = m_program.readAllStandardError().toStdString();
        EXPECT_NE(errors.find("配置.ini"), std::string::npos) << errors;
        EXPECT_NE(errors.find("日记.txt"), std::string::npos) << errors;

        EXPECT_FALSE(fs::exists(m_root / "tmp" / "tutorial-opened")) << "not a first start";
        for (const auto &[original, bytes] : {std::pair{settingsPath(), settings}, std::pair{diaryPath(), diary}}) {
            const std::vector<fs::path> kept = holding(bin(), bytes);
            ASSERT_EQ(kept.size(), 1u) << original << ": every byte, once";
            if (c.binOurs) {
                const std::string name = kept.front().filename().string();
                EXPECT_TRUE(name.starts_with(fs::path(original).stem().string() + ".损坏-")) << name;
                EXPECT_NE(kept.front().string(), original);
            } else {
                EXPECT_EQ(kept.front().string(), original) << "left where it was";
                struct stat st {};
                ASSERT_EQ(::stat(original.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, c.mode);
            }
        }
        if (c.binOurs) {
            EXPECT_NE(configText().find("CG剧情=1"), std::string::npos) << configText();
        }
    }
}

// Special and huge files where the settings belong: the program never waits on one, never reads one
// into memory, shows its pet and ends on SIGTERM.
TEST_F(FileSafetyTest, ASpecialOrHugeSettingsFileNeitherHangsNorCrashesTheStart)
{
    struct Case {
        const char *what;
        std::function<void(const std::string &)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string &p) { ::mkfifo(p.c_str(), 0666); }},
        {"a link to /dev/zero", [](const std::string &p) { fs::create_symlink("/dev/zero", p); }},
        {"50 MB", [](const std::string &p) {
             ASSERT_TRUE(FileBytes::write(p, TextCodec::utf8ToGbk("[软件配置]\r\nCG剧情=1\r\n")));
             fs::resize_file(p, 50u << 20);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(bin());
        fs::create_directories(bin());
        c.make(settingsPath());
        ::lchown(bin().c_str(), 65534, 65534);
        ::lchown(settingsPath().c_str(), 65534, 65534);

        startAsNobody();
        ASSERT_TRUE(windowShown("^ZQV2333$")) << "the pet's window";
        EXPECT_TRUE(windowShown(NoticeTitle)) << "the user is told";
        m_program.terminate();
        ASSERT_TRUE(m_program.waitForFinished(10000)) << "SIGTERM ends it";
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_FALSE(fs::exists(m_root / "tmp" / "tutorial-opened")) << "not a first start";
        int kept = 0;
        for (const auto &entry : fs::directory_iterator(bin()))
            kept += entry.path().filename().string().starts_with("配置.损坏-");
        EXPECT_EQ(kept, 1);
    }
}

} // namespace
