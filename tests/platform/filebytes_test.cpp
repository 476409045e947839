// Whole-file reads and writes on real files: what a read answers for each kind of thing at a path
// (as an unprivileged user, since root reads anything), and what writes leave behind.
#include "platform/filebytes.h"

#include "../support/asnobody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t Limit = 4u << 20;

const char *name(FileBytes::ReadOutcome outcome)
{
    switch (outcome) {
    case FileBytes::ReadOutcome::Read: return "Read";
    case FileBytes::ReadOutcome::Missing: return "Missing";
    case FileBytes::ReadOutcome::Unreadable: return "Unreadable";
    case FileBytes::ReadOutcome::NotAFile: return "NotAFile";
    case FileBytes::ReadOutcome::TooLarge: return "TooLarge";
    }
    return "?";
}

class FileBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("filebytes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static void sized(const fs::path &file, std::uintmax_t size)
    {
        std::ofstream(file).put('x');
        fs::resize_file(file, size);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    }

    fs::path m_dir;
};

// Only a missing path reads as missing; whatever else is there is told apart, never opened when it is
// not a regular file (a FIFO would wait for a writer, /dev/zero never ends) and never read past the limit.
TEST_F(FileBytesTest, EachKindOfThingAtThePathHasItsOwnAnswer)
{
    if (!asnobody::canSwitchUser())
        GTEST_SKIP() << "needs root to run the reads as another user";
    struct Case {
        const char *what;
        std::function<fs::path(const fs::path &)> make; // makes the thing in the folder, returns its path
        FileBytes::ReadOutcome expected;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path &d) { return d / "f"; }, FileBytes::ReadOutcome::Missing, 0},
        {"a readable file", [](const fs::path &d) { sized(d / "f", 3); return d / "f"; },
         FileBytes::ReadOutcome::Read, 3},
        {"an empty file", [](const fs::path &d) { sized(d / "f", 0); return d / "f"; }, FileBytes::ReadOutcome::Read,
         0},
        {"a file of mode 000",
         [](const fs::path &d) { sized(d / "f", 3); fs::permissions(d / "f", fs::perms::none); return d / "f"; },
         FileBytes::ReadOutcome::Unreadable, 0},
        {"a file of another user, mode 600",
         [](const fs::path &d) { sized(d / "f", 3); fs::permissions(d / "f", fs::perms::owner_read | fs::perms::owner_write); return d / "f"; },
         FileBytes::ReadOutcome::Unreadable, 0},
        {"a file in a folder of another user that others may not enter",
         [](const fs::path &d) {
             fs::create_directories(d / "sub");
             sized(d / "sub" / "f", 3);
             fs::permissions(d / "sub", fs::perms::owner_all);
             return d / "sub" / "f";
         },
         FileBytes::ReadOutcome::Unreadable, 0},
        {"a FIFO", [](const fs::path &d) { ::mkfifo((d / "f").c_str(), 0666); return d / "f"; },
         FileBytes::ReadOutcome::NotAFile, 0},
        {"a link to /dev/zero", [](const fs::path &d) { fs::create_symlink("/dev/zero", d / "f"); return d / "f"; },
         FileBytes::ReadOutcome::NotAFile, 0},
        {"a link to nowhere", [](const fs::path &d) { fs::create_symlink(d / "gone", d / "f"); return d / "f"; },
         FileBytes::ReadOutcome::NotAFile, 0},
        {"a folder", [](const fs::path &d) { fs::create_directories(d / "f"); return d / "f"; },
         FileBytes::ReadOutcome::NotAFile, 0},
        {"a 50 MB file", [](const fs::path &d) { sized(d / "f", 50u << 20); return d / "f"; },
         FileBytes::ReadOutcome::TooLarge, 0},
        {"a file one byte over the limit", [](const fs::path &d) { sized(d / "f", Limit + 1); return d / "f"; },
         FileBytes::ReadOutcome::TooLarge, 0},
        {"a file of exactly the limit", [](const fs::path &d) { sized(d / "f", Limit); return d / "f"; },
         FileBytes::ReadOutcome::Read, Limit},
        {"a link to a readable file",
         [](const fs::path &d) { sized(d / "g", 5); fs::create_symlink(d / "g", d / "f"); return d / "f"; },
         FileBytes::ReadOutcome::Read, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const std::string path = c.make(m_dir).string();
        const std::string answer = asnobody::run([&] {
            const FileBytes::ReadResult result = FileBytes::load(path, Limit);
            const bool agrees = FileBytes::read(path, Limit).has_value() == (result.outcome == FileBytes::ReadOutcome::Read);
            return std::string(name(result.outcome)) + " " + std::to_string(result.bytes.size()) +
                   (agrees ? "" : " read() disagrees");
        }, 10);
        EXPECT_EQ(answer, std::string(name(c.expected)) + " " + std::to_string(c.bytes));
    }
}

// A failed write leaves nothing beside the file, and the file as it was.
TEST_F(FileBytesTest, AFailedWriteRemovesItsTemporaryFile)
{
    const std::string file = (m_dir / "配置.ini").string();
    ASSERT_EQ(FileBytes::writeAtomic(file, "old"), FileBytes::WriteOutcome::Written);
    const pid_t child = ::fork();
    if (child == 0) {
        // A file size limit stands in for a full disk: the write stops part way.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(FileBytes::writeAtomic(file, std::string(100000, 'x')) == FileBytes::WriteOutcome::Written ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write reports its failure";
    EXPECT_EQ(FileBytes::read(file), "old");
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"配置.ini"});
}

// A write in place (the launch record) never waits on a FIFO nor writes into a device.
TEST_F(FileBytesTest, AWriteInPlaceWritesOnlyRegularFiles)
{
    const fs::path fifo = m_dir / "pmrk.dat", link = m_dir / "zero", file = m_dir / "plain";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_symlink("/dev/null", link);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(!FileBytes::write(fifo.string(), "x") && !FileBytes::write(link.string(), "x") &&
                        FileBytes::write(file.string(), "record")
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(FileBytes::read(file.string()), "record");
    ASSERT_TRUE(FileBytes::write(file.string(), "re"));
    EXPECT_EQ(FileBytes::read(file.string()), "re") << "replaced whole";
}

// The temporaries of our own interrupted writes go at start; a user's files beside them stay.
TEST_F(FileBytesTest, OnlyOurOwnTemporaryFilesAreRemovedAtStart)
{
    struct Case {
        const char *name;
        bool removed;
    };
    const Case cases[] = {
        {"配置.ini.new4242", true},          // a write by process 4242 that never got renamed
        {"配置.ini.new4242-a1B2c3", true},   // the same with its random part
        {"配置.ini.backup", false},          // a user's copies
        {"配置.ini.bak123", false},
        {"配置.ini.new", false},
        {"配置.ini.newest", false},
        {"配置.ini.new12-abc", false},
        {"配置.ini.new12-a1B2c3d", false},
        {"日记.txt.new4242", false},         // another file's
        {"配置.ini", false},
    };
    for (const Case &c : cases)
        std::ofstream(m_dir / c.name) << "x";
    FileBytes::removeInterruptedWrites((m_dir / "配置.ini").string());
    for (const Case &c : cases)
        EXPECT_EQ(fs::exists(m_dir / c.name), !c.removed) << c.name;
}

// A file kept aside keeps its bytes and its name says when; an earlier one of the same second stays.
TEST_F(FileBytesTest, KeepingAsideNeverReplacesAnything)
{
    const auto now = std::chrono::system_clock::now();
    std::string names[3];
    for (int i = 0; i < 3; ++i) {
        const std::string file = (m_dir / "日记.txt").string();
        ASSERT_TRUE(FileBytes::write(file, "damaged " + std::to_string(i)));
        names[i] = FileBytes::keepAside(file, now);
        ASSERT_FALSE(names[i].empty());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(FileBytes::read(names[i]), "damaged " + std::to_string(i));
    }
    const std::string first = fs::path(names[0]).filename().string();
    EXPECT_TRUE(first.starts_with("日记.损坏-") && first.ends_with(".txt") && first.size() == std::string("日记.损坏-20240506-093000.txt").size())
        << first;
    EXPECT_EQ(fs::path(names[1]).filename().string(), first.substr(0, first.size() - 4) + "-2.txt");
    EXPECT_EQ(fs::path(names[2]).filename().string(), first.substr(0, first.size() - 4) + "-3.txt");
    EXPECT_EQ(FileBytes::keepAside((m_dir / "nothing.ini").string(), now), "");
}

} // namespace
