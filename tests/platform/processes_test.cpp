/*
 * Exercises process lookup, termination, detached starts, waiting and captured commands on real
 * programs such as sleep and sh. What StartDetached starts is not a child of the test, so it is
 * watched by process id and through /proc instead of being reaped. The lookup tests run copies of
 * sleep whose names contain the test's own process id, which keeps unrelated processes out of the
 * results. Where a result depends on how far a new program has come, the code polls or pauses
 * first.
 */
#include "platform/processes.h"

#include "../support/processtesting.h"
#include "../support/testapplication.h"

#include <QTimer>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace processtest;

// A copy of sleep(1) under the given name, running until the test ends.
class NamedSleeper {
public:
    NamedSleeper(const fs::path &dir, const std::string &name)
    {
        // The 60 seconds bound how long a copy survives if the test dies before the destructor
        // runs.
        m_pid = StartDetached(copyProgram("/bin/sleep", dir, name), {"60"});
        EXPECT_NE(m_pid, 0u) << name;
        // Lookups must not race the start, so this waits up to three seconds for the name to
        // appear. A timeout is not reported here; the test's own expectations then fail.
        waitFor([&] { return ProcessImageName(m_pid) == name; }, 3s);
    }
    ~NamedSleeper() { TerminateProcessById(m_pid, false); }
    ProcessId pid() const { return m_pid; }

private:
    // 0 is what StartDetached returns on failure.
    ProcessId m_pid = 0;
};

TEST(Processes, FindsAProcessByItsImageNameWithoutRegardToCase)
{
    TempDir dir("procs");
    const std::string tag = std::to_string(::getpid());
    // The Chinese name takes 20 bytes in UTF-8 before the tag is added. Linux keeps at most 15 in
    // a process's short name, so that field alone could not tell the whole name.
    NamedSleeper latin(dir.path(), "Sleeper" + tag), chinese(dir.path() / "二 号", "桌宠 测试_守护" + tag);
    struct Case {
        std::string asked;
        ProcessId expected;
    } cases[] = {
        {"Sleeper" + tag, latin.pid()},
        {"sLEEPER" + tag, latin.pid()},
        {"桌宠 测试_守护" + tag, chinese.pid()},
        {"桌宠 测试_守护" + tag + " ", 0},
        {"桌宠测试_守护" + tag, 0},
        {"Sleeper", 0},
        {"", 0},
    };
    // An expected 0 stands for an empty result. Letter case is ignored, but a space added or left
    // out counts, and "Sleeper" without the tag shows that a prefix is not enough.
    for (const Case &c : cases)
        EXPECT_EQ(FindProcessesByName(c.asked), c.expected ? std::vector<ProcessId>{c.expected} : std::vector<ProcessId>{})
            << c.asked;
    EXPECT_EQ(ProcessExecutable(chinese.pid()), (dir.path() / "二 号" / ("桌宠 测试_守护" + tag)).string());
}

// Two copies of a program of the same name in different folders: each is found by its own executable
// only, also through a linked folder and after its file was replaced or deleted under it.
TEST(Processes, CopiesOfTheSameNameAreToldApartByTheirExecutable)
{
    TempDir dir("procs");
    const std::string name = "Twin" + std::to_string(::getpid());
    NamedSleeper a(dir.path() / "一", name), b(dir.path() / "二 号", name);
    const fs::path aExe = dir.path() / "一" / name, bExe = dir.path() / "二 号" / name;
    // The ids are expected in ascending order, whichever copy was started first.
    EXPECT_EQ(FindProcessesByName(name), (std::vector<ProcessId>{std::min(a.pid(), b.pid()), std::max(a.pid(), b.pid())}))
        << "by name, both";
    fs::create_directory_symlink(dir.path() / "二 号", dir.path() / "链接");
    // Different spellings of one path, through the link or with a "." in it, must lead to the same
    // process. A path with no file, a folder and an empty path find nothing.
    const struct {
        fs::path asked;
        std::vector<ProcessId> expected;
    } cases[] = {
        {aExe, {a.pid()}},
        {bExe, {b.pid()}},
        {dir.path() / "链接" / name, {b.pid()}},
        {dir.path() / "一" / "." / name, {a.pid()}},
        {dir.path() / name, {}},
        {dir.path() / "一", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindProcessesByExecutable(c.asked.string()), c.expected) << c.asked;

    // Replaced under the running program (as the pet does with the guard at every start), or deleted.
    fs::remove(aExe);
    // The old file is removed first because Linux refuses to write into a program that is running.
    // The process goes on with the removed file, so the path now names a different one.
    copyProgram("/bin/sleep", aExe.parent_path(), name);
    fs::remove(bExe);
    // For a removed executable Linux appends " (deleted)" to the target of /proc/<pid>/exe.
    // Neither the lookup nor the image name may be misled by that.
    EXPECT_EQ(FindProcessesByExecutable(aExe.string()), std::vector<ProcessId>{a.pid()});
    EXPECT_EQ(FindProcessesByExecutable(bExe.string()), std::vector<ProcessId>{b.pid()});
    EXPECT_EQ(ProcessImageName(a.pid()), name);
}

TEST(Processes, TerminatesOtherProcessesEvenWhenTheyIgnoreTheRequest)
{
    // With exec the shell becomes sleep, so the signal reaches sleep itself, which ends by
    // default. The second shell ignores TERM through its empty trap and loops on short sleeps.
    const struct {
        const char *script;
        const char *what;
    } cases[] = {
        {"exec sleep 60", "ends at the request"},
        {"trap '' TERM; while :; do sleep 0.05; done", "ignores the request and is killed"},
    };
    for (const auto &c : cases) {
        const ProcessId pid = StartDetached("/bin/sh", {"-c", c.script});
        ASSERT_NE(pid, 0u);
        // Gives the shell time to set its trap. A request that came earlier would end it, and the
        // second case would test the same as the first.
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(ProcessAlive(pid));
        EXPECT_TRUE(TerminateProcessById(pid, false, 300)) << c.what;
        EXPECT_FALSE(ProcessAlive(pid)) << c.what;
        EXPECT_FALSE(TerminateProcessById(pid, false)) << "already gone: " << c.what;
    }
}

TEST(Processes, OwnTerminationEndsAtOnceWithExitCodeZero)
{
    // The call ends the process that makes it, so a forked child makes it and the parent reads the
    // status. Exit code 7 would show that the call had returned.
    const pid_t child = ::fork();
    if (child == 0) {
        TerminateProcessById(0, true);
        ::_exit(7); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Processes, RunHiddenCommandPassesArgumentsAsTheyAreAndCollectsBothOutputs)
{
    EnsureTestApplication<QCoreApplication>();
    // The second argument would be expanded or split if a shell saw it. It comes back unchanged,
    // as do the space and the UTF-8 text.
    EXPECT_EQ(RunHiddenCommand("printf", {"%s|%s|%s\n", "a b", "$(id) `id` ; \"q\"", "桌宠"}),
              "a b|$(id) `id` ; \"q\"|桌宠\n");
    // Exit code 3 does not discard the output, and the error text joins the normal output.
    EXPECT_EQ(RunHiddenCommand("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}), "out\nerr\n");
    EXPECT_EQ(RunHiddenCommand("/no/such/program", {}), "");
    // Large output does not stall on a full pipe.
    EXPECT_EQ(RunHiddenCommand("head", {"-c", "1000000", "/dev/zero"}).size(), 1000000u);
}

TEST(Processes, RunHiddenCommandKeepsTheCallersEventsFlowing)
{
    EnsureTestApplication<QCoreApplication>();
    bool fired = false;
    // Nothing else in this test runs an event loop, so the timer can fire only if RunHiddenCommand
    // processes events while it waits.
    QTimer::singleShot(50, [&] { fired = true; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunHiddenCommand("/bin/sh", {"-c", "sleep 0.4; echo done"}), "done\n");
    // Shows that the call still waited for the command; 350 instead of 400 ms leaves some slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 350ms);
    EXPECT_TRUE(fired) << "the timer ran while the command was running";
}

TEST(Processes, StartDetachedRunsInItsOwnSessionWithNoDescriptorOfOurs)
{
    TempDir dir("procs");
    const fs::path work = dir.path() / "工作 目录";
    fs::create_directories(work);
    const int leaked = ::open("/dev/null", O_RDONLY); // no close-on-exec: must still not reach the program
    const ProcessId pid = StartDetached("/bin/sleep", {"5"}, work.string());
    ::close(leaked);
    ASSERT_NE(pid, 0u);
    int status = 0;
    // waitpid gives -1 for a process that is not a child. For a running child, WNOHANG would give
    // 0.
    EXPECT_EQ(::waitpid(static_cast<pid_t>(pid), &status, WNOHANG), -1) << "not our child, never our zombie";
    EXPECT_EQ(ProcessWorkingDir(pid), work.string());
    // The program may open files of its own while it starts (locale data); those close again, a
    // descriptor handed down would stay.
    std::vector<std::string> fds;
    EXPECT_TRUE(waitFor([&] {
        fds.clear();
        for (const auto &entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
            fds.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before comparing.
        std::sort(fds.begin(), fds.end());
        return fds == std::vector<std::string>{"0", "1", "2"};
    }, 2s)) << ::testing::PrintToString(fds);
    for (const char *fd : {"0", "1", "2"})
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + fd), "/dev/null") << fd;
    EXPECT_NE(::getsid(static_cast<pid_t>(pid)), ::getsid(0)) << "a session of its own";
    EXPECT_TRUE(TerminateProcessById(pid, false));

    EXPECT_EQ(StartDetached("/no/such/program", {}), 0u);
    // The program exists here, but a working folder that cannot be entered makes the whole start
    // fail.
    EXPECT_EQ(StartDetached("/bin/sh", {"-c", "true"}, "/no/such/folder"), 0u);
}

TEST(Processes, WaitForProcessEndReturnsWhenItEnds)
{
    const ProcessId pid = StartDetached("/bin/sleep", {"0.3"});
    ASSERT_NE(pid, 0u);
    EXPECT_FALSE(WaitForProcessEnd(pid, 50));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitForProcessEnd(pid, 5000));
    // About 250 ms of the sleep are left at this point. Staying under a second shows that the wait
    // ends with the process and not at its limit of 5000.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

} // namespace
