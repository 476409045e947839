// Switching the guard on and off, ending it for an exit, and the companion programs' files in binDir.

#include "companionpaths.h"
#include "companions/companionfiles.h"
#include "companions/companionnames.h"
#include "companions/guardcontrol.h"
#include "companions/musicstart.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "core/appcontext.h"
#include "core/fileproblems.h"
#include "platform/textcodec.h"

#include "../support/processtesting.h"

#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using namespace processtest;

class CompanionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_context.paths = CompanionTestPaths(m_root.path() / "桌宠 目录");
        m_config.setPath(m_context.paths.configFile);
        m_context.config = &m_config;
        // As the program writes at every start. The guard then waits for a pet of that name (which never
        // comes in these tests) instead of leaving at once for want of one: it stays to be seen and ended.
        m_config.WriteSetting(SettingKeys::ProcessName, "不在运行的桌宠");
        ::setenv("XDG_RUNTIME_DIR", m_root.path().c_str(), 1);
    }
    void TearDown() override
    {
        killAllNamed(CompanionNames::Guard, m_root.path());
        killAllNamed(CompanionNames::MusicPlayer, m_root.path());
    }

    // A program that runs for a minute under name, from its own folder or from dir.
    ProcessId runStandIn(const std::string &name, std::string dir = {})
    {
        if (dir.empty())
            dir = m_root / "stand-ins";
        const ProcessId id = StartDetached(copyProgram("/bin/sleep", dir, name), {"60"});
        waitFor([&] { return ProcessImageName(id) == name; }, 3s);
        return id;
    }
    std::string configBytes() const { return FileBytes::read(m_context.paths.configFile).value_or(""); }

    TempDir m_root{"companions"};
    ConfigStore m_config;
    AppContext m_context;
};

TEST_F(CompanionsTest, StartGuardWithOurGuardRunningStartsNone)
{
    const ProcessId running = runStandIn(CompanionNames::Guard, m_context.paths.binDir);
    StartGuard(m_context);
    EXPECT_EQ(m_context.settings.guardEnabled, 1);
    EXPECT_EQ(m_config.ReadSetting("桌宠守护"), "1");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(FindProcessesByExecutable(GuardExecutable(m_context.paths)), std::vector<ProcessId>{running});
}

TEST_F(CompanionsTest, StartGuardStartsTheGuardFromBinDirAndStopGuardEndsIt)
{
    ASSERT_TRUE(WriteGuardExecutable(m_context.paths, BUILD_DIR));
    StartGuard(m_context);
    std::vector<ProcessId> guards;
    std::string commandLine;
    // In the middle of its exec a process already names its new program but shows no arguments yet.
    ASSERT_TRUE(waitFor([&] {
        guards = FindProcessesByExecutable(GuardExecutable(m_context.paths));
        commandLine = guards.size() == 1 ? FileBytes::read("/proc/" + std::to_string(guards.front()) + "/cmdline").value_or("") : "";
        return !commandLine.empty();
    }, 3s));
    const ProcessId guard = guards.front();
    EXPECT_NE(::getsid(static_cast<pid_t>(guard)), ::getsid(0)) << "it outlives the pet's session";
    EXPECT_EQ(commandLine, GuardExecutable(m_context.paths) + '\0' + "--pet" + '\0' + std::to_string(::getpid()) + '\0')
        << "it is told which process to watch";

    StopGuard(m_context);
    EXPECT_FALSE(ProcessAlive(guard));
    EXPECT_EQ(m_context.settings.guardEnabled, 0);
    EXPECT_EQ(m_config.ReadSetting("桌宠守护"), "0");
}

TEST_F(CompanionsTest, StopGuardWithNoneRunningChangesOnlyTheSetting)
{
    m_config.WriteSetting("整点报时", "1");
    m_config.WriteSetting("桌宠守护", "1");
    m_config.WriteAttribute("饱食", "80");
    m_context.settings.guardEnabled = 1;
    const std::string before = configBytes();
    const ProcessId bystander = runStandIn("旁观者" + std::to_string(::getpid()));

    StopGuard(m_context);
    EXPECT_EQ(m_context.settings.guardEnabled, 0);
    std::string expected = before;
    expected.replace(expected.find(TextCodec::utf8ToGbk("桌宠守护=1")), TextCodec::utf8ToGbk("桌宠守护=1").size(),
                     TextCodec::utf8ToGbk("桌宠守护=0"));
    EXPECT_EQ(configBytes(), expected);
    EXPECT_TRUE(ProcessAlive(bystander));
    TerminateProcessById(bystander, false);
}

// Another copy of the program, in another folder, with its guard running: a guard of the same name that is
// not ours. Ours still starts, and only ours is ended.
TEST_F(CompanionsTest, AnotherCopysGuardIsNeitherTakenForOursNorEnded)
{
    const ProcessId theirs = runStandIn(CompanionNames::Guard, m_root / "另一个桌宠/bin");
    ASSERT_TRUE(WriteGuardExecutable(m_context.paths, BUILD_DIR));
    const std::string ours = GuardExecutable(m_context.paths);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "switched off" : "ended for an exit");
        StartGuard(m_context);
        ASSERT_TRUE(waitFor([&] { return FindProcessesByExecutable(ours).size() == 1; }, 3s)) << "ours starts";
        if (round == 0)
            StopGuard(m_context);
        else
            StopGuardForExit(m_context.paths);
        EXPECT_TRUE(waitFor([&] { return FindProcessesByExecutable(ours).empty(); }, 3s)) << "ours ends";
        EXPECT_TRUE(ProcessAlive(theirs)) << "theirs runs on";
    }
}

TEST_F(CompanionsTest, StopGuardForExitRecordsTheEndAndEndsTheGuardButKeepsTheSwitch)
{
    m_config.WriteSetting("桌宠守护", "1");
    const ProcessId guard = runStandIn(CompanionNames::Guard, m_context.paths.binDir);
    StopGuardForExit(m_context.paths);
    EXPECT_FALSE(ProcessAlive(guard));
    EXPECT_EQ(m_config.ReadSetting("桌宠守护"), "1");
    EXPECT_EQ(FileBytes::read(m_context.paths.binDir + "/" + CompanionNames::IntendedEndFile),
              std::to_string(::getpid()));
}

TEST_F(CompanionsTest, TheGuardFileIsReplacedAtEveryStartEvenWhileItRuns)
{
    const std::string target = GuardExecutable(m_context.paths);
    const ProcessId running = runStandIn(CompanionNames::Guard, m_context.paths.binDir); // an edited copy, running
    ASSERT_TRUE(WriteGuardExecutable(m_context.paths, BUILD_DIR));
    EXPECT_EQ(FileBytes::read(target), FileBytes::read(std::string(BUILD_DIR) + "/" + CompanionNames::Guard));
    EXPECT_TRUE((fs::status(target).permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_TRUE(ProcessAlive(running)) << "the running copy keeps its image";
    EXPECT_EQ(FindProcessesByExecutable(target), std::vector<ProcessId>{running}) << "and still counts as ours";
    for (const auto &entry : fs::directory_iterator(m_context.paths.binDir))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << "no temporary file left";

    EXPECT_FALSE(WriteGuardExecutable(m_context.paths, m_root / "nowhere"));
}

// A companion written on a full disk (a file size limit stands in for it) leaves no partial copy behind
// and is told to the user; one left by a start that died is removed at the next.
TEST_F(CompanionsTest, ACompanionWriteThatFailsLeavesNoTemporaryFileAndIsTold)
{
    const std::string guard = GuardExecutable(m_context.paths);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FileProblems problems;
        const bool written = WriteGuardExecutable(m_context.paths, BUILD_DIR, &problems);
        const auto told = problems.reported();
        ::_exit(!written && told.size() == 1 && told.front().file == guard && told.front().isWrite() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write is reported and told";
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(m_context.paths.binDir))
        if (entry.path().filename().string().starts_with(CompanionNames::Guard))
            left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();

    // What a start that died part way left: removed, and nothing else.
    for (const std::string &name : {guard + ".new31337", MusicPlayerExecutable(m_context.paths) + ".new7-a1b2c3",
                                   guard + ".backup"})
        ASSERT_TRUE(FileBytes::write(name, "partial"));
    RemoveInterruptedCompanionWrites(m_context.paths);
    EXPECT_FALSE(fs::exists(guard + ".new31337"));
    EXPECT_FALSE(fs::exists(MusicPlayerExecutable(m_context.paths) + ".new7-a1b2c3"));
    EXPECT_TRUE(fs::exists(guard + ".backup")) << "not one of ours";
}

TEST_F(CompanionsTest, StartMusicPlayer)
{
    const fs::path exeDir = m_root.path() / "program";
    fs::create_directories(exeDir);
    const std::string musicExe = MusicPlayerExecutable(m_context.paths);

    // Nothing to copy from and nothing in binDir: the caller gets the message to show.
    MusicStartResult result = StartMusicPlayer(m_context, exeDir.string());
    EXPECT_EQ(result.outcome, MusicStartResult::Outcome::Failed);
    EXPECT_EQ(result.message, "音乐插件出错了!");

    // A file already in binDir is run as it is, whatever it holds; the one beside the program is not copied.
    FileBytes::write(musicExe, "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n");
    fs::permissions(musicExe, fs::perms::owner_all);
    copyProgram("/bin/true", exeDir, CompanionNames::MusicPlayer);
    result = StartMusicPlayer(m_context, exeDir.string());
    EXPECT_EQ(result.outcome, MusicStartResult::Outcome::Started);
    EXPECT_TRUE(result.message.empty());
    EXPECT_TRUE(waitFor([&] { return fs::exists(m_context.paths.binDir + "/ran"); }));
    EXPECT_EQ(FileBytes::read(musicExe).value_or("").substr(0, 9), "#!/bin/sh");

    // Deleted, it is written again from beside the program.
    fs::remove(musicExe);
    result = StartMusicPlayer(m_context, exeDir.string());
    EXPECT_EQ(result.outcome, MusicStartResult::Outcome::Started);
    EXPECT_EQ(FileBytes::read(musicExe), FileBytes::read("/bin/true"));

    // Another copy of the program runs its player: ours is started all the same.
    const ProcessId theirs = runStandIn(CompanionNames::MusicPlayer, m_root / "另一个桌宠/bin");
    fs::remove(m_context.paths.binDir + "/ran");
    // A new file: the copy of /bin/true just started may still be running, and a running program's file
    // cannot be written over.
    fs::remove(musicExe);
    ASSERT_TRUE(FileBytes::write(musicExe, "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n"));
    fs::permissions(musicExe, fs::perms::owner_all);
    result = StartMusicPlayer(m_context, exeDir.string());
    EXPECT_EQ(result.outcome, MusicStartResult::Outcome::Started);
    EXPECT_TRUE(waitFor([&] { return fs::exists(m_context.paths.binDir + "/ran"); }));
    EXPECT_TRUE(ProcessAlive(theirs));

    // Ours runs already: none is started.
    const ProcessId running = runStandIn(CompanionNames::MusicPlayer, m_context.paths.binDir);
    result = StartMusicPlayer(m_context, exeDir.string());
    EXPECT_EQ(result.outcome, MusicStartResult::Outcome::AlreadyRunning);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(FindProcessesByExecutable(musicExe), std::vector<ProcessId>{running});
}

} // namespace
