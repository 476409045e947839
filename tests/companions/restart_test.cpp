// RestartProgram, run by a stand-in pet (restarttestpet.cpp) from a folder whose path holds blanks and
// Chinese characters.

#include "companions/companionnames.h"

#include "../support/processtesting.h"
#include "../support/testapplication.h"

#include <QProcess>

namespace {

using namespace processtest;

// Each test starts the first copy itself through m_first. A copy started by RestartProgram is no
// child of this process, so the tests follow it through the log and its process id.
class RestartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestApplication<QCoreApplication>();
        m_runDir = m_root.path() / "重启 测试 目录";
        fs::create_directories(m_runDir / "bin");
        fs::create_directories(m_root.path() / "runtime");
        m_name = "重启 宠物 " + std::to_string(::getpid());
        m_exe = copyProgram(RESTART_TEST_PET, m_runDir, m_name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_root / "runtime"));
        m_first.setProcessEnvironment(env);
        // Deliberately not the run directory: a new copy found working there was put there by the
        // restart and did not inherit it.
        m_first.setWorkingDirectory(QString::fromStdString(m_root.path().string()));
    }
    void TearDown() override
    {
        // The file ends a later copy that is polling for it; the kill by name then catches
        // whatever is still running under the test's root.
        FileBytes::write((m_runDir / "quit").string(), "");
        killAllNamed(m_name, m_root.path());
    }
    std::vector<std::string> log() const { return lines((m_runDir / "log").string()); }

    TempDir m_root{"restart"};
    fs::path m_runDir;
    std::string m_name, m_exe;
    QProcess m_first;
};

TEST_F(RestartTest, TheNewCopyStartsFromTheRunDirectoryOnceTheOldOneHasEnded)
{
    m_first.start(QString::fromStdString(m_exe), {});
    ASSERT_TRUE(m_first.waitForStarted());
    // Read while the process runs, since QProcess reports 0 once it has ended.
    const std::string firstId = std::to_string(m_first.processId());
    ASSERT_TRUE(m_first.waitForFinished(10000));
    EXPECT_EQ(m_first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_first.exitCode(), 0);

    // The first line is there by the time the first copy has exited; the second comes from the new
    // copy, at a moment this test can only wait for.
    ASSERT_TRUE(waitFor([&] { return log().size() >= 2; })) << "log: " << log().size();
    const std::vector<std::string> entries = log();
    ASSERT_EQ(entries.size(), 2u) << "no 'busy', no 'kept': " << entries.back();
    EXPECT_EQ(entries[0], firstId);
    EXPECT_NE(entries[1], firstId);
    const auto newId = static_cast<ProcessId>(std::stoul(entries[1]));
    EXPECT_TRUE(ProcessAlive(newId));
    EXPECT_EQ(ProcessWorkingDir(newId), m_runDir.string());
    EXPECT_EQ(ProcessExecutable(newId), m_exe);
    EXPECT_EQ(FileBytes::read((m_runDir / "bin" / CompanionNames::IntendedEndFile).string()), firstId)
        << "the guard is told that the old copy ended on purpose";
}

// The executable is gone, or the helper cannot start (the run directory was moved away): the program runs
// on, and leaves no record that would make the guard take a later crash for an intended end.
TEST_F(RestartTest, NothingHappensWhenTheRestartCannotStart)
{
    for (const char *mode : {"gone", "moved"}) {
        SCOPED_TRACE(mode);
        fs::remove(m_runDir / "log");
        FileBytes::write((m_runDir / "mode").string(), mode);
        m_first.start(QString::fromStdString(m_exe), {});
        ASSERT_TRUE(m_first.waitForFinished(10000));
        EXPECT_EQ(m_first.exitCode(), 0);
        const std::vector<std::string> entries = log();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1], "kept") << "RestartProgram returned and the program went on";
        EXPECT_FALSE(fs::exists(m_runDir / "bin" / CompanionNames::IntendedEndFile)) << "no record of an intended end";
        // Time for a copy started by mistake to add its line, which would make three.
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(log().size(), 2u);
        // The "gone" round deletes the executable, and the "moved" round needs it again at the
        // same path.
        if (!fs::exists(m_exe))
            copyProgram(RESTART_TEST_PET, m_runDir, m_name);
    }
}

} // namespace
