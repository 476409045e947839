// The settings file when it is there but cannot be read, is not a file, is far too large or is made
// read-only: never written over, its bytes kept, the user told. Run as the unprivileged user nobody,
// since root reads and writes anything.
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "core/fileproblems.h"
#include "platform/filebytes.h"
#include "platform/textcodec.h"

#include "../support/asnobody.h"
#include "../support/fileproblemnames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char *name(ConfigStore::Opening opening)
{
    switch (opening) {
    case ConfigStore::Opening::Missing: return "Missing";
    case ConfigStore::Opening::Usable: return "Usable";
    case ConfigStore::Opening::KeptAside: return "KeptAside";
    case ConfigStore::Opening::InMemory: return "InMemory";
    }
    return "?";
}

// The user's settings: a switch on and an enciphered mood.
std::string usersSettings()
{
    return TextCodec::utf8ToGbk("[软件配置]\r\n总在最前=1\r\nCG剧情=1\r\n") + std::string(64, ';') + "\r\n";
}

class ConfigFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!asnobody::canSwitchUser())
            GTEST_SKIP() << "needs root to run the program's part as another user";
        m_dir = fs::temp_directory_path() / ("configfiles-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A fresh bin folder: nobody's own (it may move files there), or root's (it may not).
    void freshFolder(bool ownedByNobody)
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        if (ownedByNobody)
            asnobody::giveToNobody(m_dir);
    }
    std::string file() const { return (m_dir / "配置.ini").string(); }
    std::vector<fs::path> aside() const
    {
        std::vector<fs::path> found;
        for (const auto &entry : fs::directory_iterator(m_dir))
            if (entry.path().filename().string().starts_with("配置.损坏-"))
                found.push_back(entry.path());
        return found;
    }

    fs::path m_dir;
};

// What a start does with each kind of file it finds, and that the values a run writes are read back.
TEST_F(ConfigFilesTest, AFileThatCannotBeReadIsKeptAsideOrLeftAloneNeverOverwritten)
{
    struct Case {
        const char *what;
        bool folderOurs;                          // the folder belongs to the user running the program
        std::function<void(const std::string &)> make; // puts the thing at the settings' path
        const char *opening;
        const char *problem;                      // "" for none
        bool keepsUsersValues;                    // the user's switch still reads on
    };
    const auto plain = [](mode_t mode, bool nobodys) {
        return [mode, nobodys](const std::string &path) {
            ASSERT_TRUE(FileBytes::write(path, usersSettings()));
            if (nobodys)
                asnobody::giveToNobody(path);
            ::chmod(path.c_str(), mode);
        };
    };
    const Case cases[] = {
        {"mode 000", true, plain(0, true), "KeptAside", "CannotRead", false},
        {"root's, mode 600 (after a sudo run)", true, plain(0600, false), "KeptAside", "CannotRead", false},
        {"root's, mode 600, in root's folder", false, plain(0600, false), "InMemory", "CannotRead", false},
        {"a FIFO", true, [](const std::string &p) { ::mkfifo(p.c_str(), 0666); }, "KeptAside", "NotAFile", false},
        {"a link to /dev/zero", true, [](const std::string &p) { fs::create_symlink("/dev/zero", p); }, "KeptAside",
         "NotAFile", false},
        {"50 MB", true,
         [](const std::string &p) {
             ASSERT_TRUE(FileBytes::write(p, usersSettings()));
             fs::resize_file(p, 50u << 20);
             asnobody::giveToNobody(p);
         },
         "KeptAside", "TooLarge", false},
        {"read-only (mode 444)", true, plain(0444, true), "Usable", "ReadOnly", true},
        {"root's, mode 644", true, plain(0644, false), "Usable", "ReadOnly", true},
        {"readable and writable", true, plain(0644, true), "Usable", "", true},
        {"missing", true, [](const std::string &) {}, "Missing", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshFolder(c.folderOurs);
        c.make(file());
        struct stat before {};
        const bool existed = ::lstat(file().c_str(), &before) == 0;
        const std::string beforeBytes = S_ISREG(before.st_mode) ? FileBytes::read(file()).value_or("") : "";

        const std::string answer = asnobody::run([&] {
            FileProblems problems;
            ConfigStore store(file());
            store.setProblems(&problems);
            const ConfigStore::Opening opening = store.open();
            store.WriteSetting(SettingKeys::ProcessName, "deskpet");
            store.WriteAttribute(SettingKeys::Mood, "80");
            std::string told;
            for (const FileProblem &p : problems.reported())
                told += std::string(FileProblemKindName(p.kind)) + (p.keptAside.empty() ? "" : " aside") + ";";
            return std::string(name(opening)) + "|" + store.ReadSetting(SettingKeys::ProcessName) + "|" +
                   store.ReadAttribute(SettingKeys::Mood) + "|" + store.ReadSetting(SettingKeys::AlwaysOnTop) + "|" +
                   told;
        });
        const std::string problem = *c.problem ? std::string(c.problem) + (c.opening == std::string("KeptAside") ? " aside;" : ";") : "";
        EXPECT_EQ(answer, std::string(c.opening) + "|deskpet|80|" + (c.keepsUsersValues ? "1" : "") + "|" + problem)
            << "what a run reads back after writing";

        // Every byte is still there: at its place, or at the kept-aside name.
        const std::vector<fs::path> moved = aside();
        if (std::string(c.opening) == "KeptAside") {
            ASSERT_EQ(moved.size(), 1u);
            struct stat after {};
            ASSERT_EQ(::lstat(moved.front().c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file, moved";
            if (S_ISREG(after.st_mode)) {
                EXPECT_EQ(FileBytes::read(moved.front().string()), beforeBytes);
            }
            const std::string fresh = TextCodec::gbkToUtf8(FileBytes::read(file()).value_or(""));
            EXPECT_NE(fresh.find("进程名=deskpet"), std::string::npos) << fresh;
        } else {
            EXPECT_TRUE(moved.empty());
        }
        if (std::string(c.opening) == "InMemory" || std::string(c.problem) == "ReadOnly") {
            struct stat after {};
            ASSERT_EQ(::lstat(file().c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(FileBytes::read(file()), beforeBytes) << "not written";
        }
        if (!existed) {
            EXPECT_TRUE(fs::exists(file()));
        }
    }
}

// A file that stops being readable while the program runs (or was never looked at) is not replaced by
// a file holding the one key written next.
TEST_F(ConfigFilesTest, AWriteNeverReplacesAFileItCannotRead)
{
    struct Case {
        const char *what;
        mode_t mode;
        bool nobodys;
    };
    const Case cases[] = {{"mode 000", 0, true}, {"root's, mode 600", 0600, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshFolder(true);
        ASSERT_TRUE(FileBytes::write(file(), usersSettings()));
        if (c.nobodys)
            asnobody::giveToNobody(file());
        ::chmod(file().c_str(), c.mode);
        const std::string answer = asnobody::run([&] {
            FileProblems problems;
            ConfigStore store(file());
            store.setProblems(&problems);
            store.WriteSetting(SettingKeys::ProcessName, "deskpet");
            store.WriteAttribute(SettingKeys::Satiety, "50");
            const auto told = problems.reported();
            return told.size() == 1 && told.front().kind == FileProblem::Kind::CannotRead ? "told once" : "not told";
        });
        EXPECT_EQ(answer, "told once");
        EXPECT_EQ(FileBytes::read(file()), usersSettings());
        EXPECT_TRUE(aside().empty());
    }
}

} // namespace
