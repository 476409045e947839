// The single-instance lock and request channel in the user's runtime folder: a held lock means
// another copy, a lock that cannot be taken at all does not.

#include "platform/gui/singleinstance.h"
#include "../support/testapplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QString Name = QStringLiteral("SingleInstanceTest");

// Points XDG_RUNTIME_DIR at a fresh folder for each test, so that locks and sockets do not meet
// those of the user's session. The variable belongs to the whole process, which is why TearDown
// puts the old value back.
class SingleInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QCoreApplication>(); }

    void SetUp() override
    {
        // mkdtemp writes the chosen name into this array, so it cannot be a string constant.
        char pattern[] = "/tmp/singleinstance-XXXXXX";
        m_dir = mkdtemp(pattern);
        if (const char *old = std::getenv("XDG_RUNTIME_DIR"))
            m_oldRuntime = old;
        useRuntime(m_dir / "run");
        fs::create_directory(m_dir / "run");
    }
    void TearDown() override
    {
        if (m_oldRuntime)
            setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code error;
        // One case takes away write permission, and without it remove_all could not empty the
        // folder. Errors are ignored, as this is cleanup.
        fs::permissions(m_dir / "run", fs::perms::owner_all, error);
        fs::remove_all(m_dir, error);
    }
    void useRuntime(const fs::path &dir) { setenv("XDG_RUNTIME_DIR", dir.c_str(), 1); }
    // For user id 1000 and ".lock" this gives run/SingleInstanceTest-1000.lock. It stays in run
    // even after useRuntime has pointed elsewhere.
    fs::path file(const char *suffix) const
    {
        return m_dir / "run" / (Name.toStdString() + "-" + std::to_string(::getuid()) + suffix);
    }

    fs::path m_dir;
    // Empty when the variable was not set, which TearDown answers with unsetenv instead of an
    // empty value.
    std::optional<std::string> m_oldRuntime;
};

TEST_F(SingleInstanceTest, FirstCopyHoldsTheLockAndListensInTheRuntimeFolderOnly)
{
    const fs::path sharedSocket = fs::temp_directory_path() / (Name.toStdString() + "-" + std::to_string(::getuid()));
    {
        SingleInstance first(Name);
        ASSERT_EQ(first.acquire(), SingleInstance::Claim::Sole);
        EXPECT_TRUE(fs::is_regular_file(file(".lock")));
        EXPECT_TRUE(fs::is_socket(file(".socket")));
        EXPECT_FALSE(fs::exists(sharedSocket)) << "no name in the shared temporary folder";

        // Both instances live in one process, so the lock must also keep out a second holder
        // there. POSIX record locks belong to the process and would let it in.
        SingleInstance second(Name);
        EXPECT_EQ(second.acquire(), SingleInstance::Claim::AnotherRuns);
    }
    SingleInstance after(Name);
    EXPECT_EQ(after.acquire(), SingleInstance::Claim::Sole) << "the lock ends with its holder";
}

// Unavailable has to stay distinct from AnotherRuns, or a broken runtime folder would look like a
// running copy.
TEST_F(SingleInstanceTest, ALockThatCannotBeTakenIsNotAnotherCopy)
{
    struct Case {
        const char *what;
        std::function<bool()> prepare; // false: the case cannot be made by this user
    } cases[] = {
        {"runtime folder missing", [&] { useRuntime(m_dir / "missing"); return true; }},
        {"runtime folder is a file",
         [&] {
             std::ofstream(m_dir / "plain") << "x";
             useRuntime(m_dir / "plain");
             return true;
         }},
        {"a folder of the lock's name", [&] { return fs::create_directory(file(".lock")); }},
        {"a link of the lock's name",
         [&] {
             // The target is an ordinary file the user can write, so the link itself is what makes
             // the claim fail.
             std::ofstream(m_dir / "target") << "x";
             fs::create_symlink(m_dir / "target", file(".lock"));
             return true;
         }},
        {"a stranger's file of the lock's name",
         [&] {
             // Giving a file away takes root rights, so for an ordinary user chown fails and the
             // case is skipped.
             std::ofstream(file(".lock")) << "";
             return ::chown(file(".lock").c_str(), 65534, 65534) == 0 && ::getuid() != 65534;
         }},
        {"runtime folder not writable",
         [&] {
             fs::permissions(m_dir / "run", fs::perms::owner_read | fs::perms::owner_exec);
             return ::access((m_dir / "run").c_str(), W_OK) != 0; // root writes anyway
         }},
    };
    for (const Case &c : cases) {
        // Gives each case a clean folder and variable, since prepare changes both. The test
        // framework's own SetUp and TearDown enclose the loop, so the calls still pair up.
        TearDown();
        SetUp();
        if (!c.prepare())
            continue;
        SingleInstance instance(Name);
        EXPECT_EQ(instance.acquire(), SingleInstance::Claim::Unavailable) << c.what;
        EXPECT_TRUE(instance.lockError().contains(QStringLiteral(".lock: "))) << c.what;
    }
}

} // namespace
