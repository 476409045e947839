// The guard program watching a stand-in pet (guardtestpet.cpp): a killed pet comes back, one that ended
// on purpose does not, and one that crashes at every start is given up on.

#include "companionpaths.h"
#include "companions/companionfiles.h"
#include "companions/companionnames.h"
#include "config/configstore.h"
#include "platform/textcodec.h"

#include "../support/processtesting.h"

#include <cstdlib>

namespace {

using namespace processtest;

enum class FoundThrough { ConfigFile, LaunchRecord };

class GuardTest : public ::testing::Test {
protected:
    virtual FoundThrough foundThrough() const { return FoundThrough::ConfigFile; }

    void SetUp() override
    {
        m_runDir = m_root.path() / "运行 目录 守护";
        m_paths = CompanionTestPaths(m_runDir);
        m_petName = "守护目标 " + std::to_string(::getpid());
        m_pet = copyProgram(GUARD_TEST_PET, m_runDir, m_petName);
        ASSERT_TRUE(WriteGuardExecutable(m_paths, BUILD_DIR));
        for (const char *d : {"runtime", "data"})
            fs::create_directories(m_root.path() / d);
        // The guard and the pets it starts inherit these: their lock and launch record stay ours.
        ::setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        if (foundThrough() == FoundThrough::ConfigFile) {
            const ConfigStore config(m_paths.configFile);
            config.WriteSetting("主目录", m_paths.binDir);
            config.WriteSetting("进程名", m_petName);
        } else {
            FileBytes::write(m_root / "data/pmrk.dat", TextCodec::utf8ToGbk(m_paths.runDir + "||" + m_petName));
        }
    }

    void TearDown() override
    {
        if (m_guard)
            TerminateProcessById(m_guard, false);
        killAllNamed(m_petName, m_root.path());
    }

    ProcessId startPet() { return StartDetached(m_pet, {}, m_runDir.string()); }
    void startGuard()
    {
        m_guard = StartDetached(GuardExecutable(m_paths), {}, m_paths.binDir);
        ASSERT_NE(m_guard, 0u);
        std::this_thread::sleep_for(1s); // it finds the running pet at once
    }
    std::vector<std::string> starts() const { return lines(m_root / ("运行 目录 守护/starts.log")); }
    std::vector<ProcessId> runningPets() const
    {
        std::vector<ProcessId> alive;
        for (ProcessId id : FindProcessesByName(m_petName))
            if (ProcessAlive(id))
                alive.push_back(id);
        return alive;
    }
    // Waits until the n-th start of the pet runs; returns its id.
    ProcessId waitForStart(size_t n)
    {
        ProcessId id = 0;
        waitFor([&] {
            const auto s = starts();
            if (s.size() < n)
                return false;
            id = static_cast<ProcessId>(std::stoul(s[n - 1]));
            return ProcessAlive(id);
        }, 10s);
        return id;
    }

    TempDir m_root{"guard"};
    fs::path m_runDir;
    AppPaths m_paths;
    std::string m_petName, m_pet;
    ProcessId m_guard = 0;
};

// The guard finds the pet through the configuration file beside it, or through the launch record.
class GuardFindingTest : public GuardTest, public ::testing::WithParamInterface<FoundThrough> {
protected:
    FoundThrough foundThrough() const override { return GetParam(); }
};

TEST_P(GuardFindingTest, StartsAKilledPetAgainAndWatchesTheNewCopy)
{
    const ProcessId first = startPet();
    ASSERT_EQ(waitForStart(1), first);
    startGuard();

    for (size_t round = 2; round <= 3; ++round) {
        ::kill(static_cast<pid_t>(runningPets().at(0)), SIGKILL);
        const ProcessId next = waitForStart(round);
        ASSERT_NE(next, 0u) << "round " << round;
        EXPECT_EQ(runningPets(), std::vector<ProcessId>{next}) << "exactly one copy";
        EXPECT_EQ(ProcessWorkingDir(next), m_runDir.string());
    }
    EXPECT_TRUE(ProcessAlive(m_guard));
}

TEST_F(GuardTest, LeavesAPetThatEndedOnPurposeAndFollowsItsNextCopy)
{
    startPet();
    ASSERT_NE(waitForStart(1), 0u);
    startGuard();

    FileBytes::write(m_root / "运行 目录 守护/quit", "");
    ASSERT_TRUE(waitFor([&] { return runningPets().empty(); }));
    std::this_thread::sleep_for(4s); // twice the guard's delay before a restart
    EXPECT_EQ(starts().size(), 1u);
    EXPECT_TRUE(runningPets().empty());
    ASSERT_TRUE(ProcessAlive(m_guard)) << "it waits for the next copy, as after a restart";

    // The next copy comes (as a restart brings it); the guard watches it.
    startPet();
    const ProcessId second = waitForStart(2);
    std::this_thread::sleep_for(1500ms);
    ::kill(static_cast<pid_t>(second), SIGKILL);
    EXPECT_NE(waitForStart(3), 0u);
}

TEST_F(GuardTest, GivesUpOnAPetThatCrashesAtEveryStart)
{
    startPet();
    ASSERT_NE(waitForStart(1), 0u);
    startGuard();

    FileBytes::write(m_root / "运行 目录 守护/mode", "crash");
    ::kill(static_cast<pid_t>(runningPets().at(0)), SIGKILL);
    ASSERT_TRUE(WaitForProcessEnd(m_guard, 20000)) << "the guard gives up and ends";
    m_guard = 0;
    EXPECT_EQ(starts().size(), 4u) << "the first copy and three tries";
    EXPECT_TRUE(runningPets().empty());
}

TEST_F(GuardTest, ACopyFromAnotherFolderIsNotTakenForThePet)
{
    // The same program under the same name, installed elsewhere (or another user's test run).
    const std::string stranger = copyProgram(GUARD_TEST_PET, m_root.path() / "别处", m_petName);
    const ProcessId strangerId = StartDetached(stranger, {}, (m_root.path() / "别处").string());
    ASSERT_TRUE(waitFor([&] { return lines(m_root / "别处/starts.log").size() == 1; }));
    startPet();
    ASSERT_NE(waitForStart(1), 0u);
    startGuard();

    ProcessId ours = 0;
    for (ProcessId id : runningPets())
        if (ProcessExecutable(id) == m_pet)
            ours = id;
    ASSERT_NE(ours, 0u);
    ::kill(static_cast<pid_t>(ours), SIGKILL);
    const ProcessId next = waitForStart(2);
    ASSERT_NE(next, 0u) << "ours is started again though a copy from elsewhere runs";
    EXPECT_EQ(ProcessExecutable(next), m_pet);
    EXPECT_TRUE(ProcessAlive(strangerId));
    FileBytes::write(m_root / "别处/quit", "");
}

// A copy of the program in another folder watched by its own guard, and ours beside it. Only a second
// guard from our own binDir leaves at once.
TEST_F(GuardTest, OneGuardPerRunDirectory)
{
    const fs::path otherRun = m_root.path() / "另一个 目录";
    const AppPaths other = CompanionTestPaths(otherRun);
    const std::string otherPet = copyProgram(GUARD_TEST_PET, otherRun, m_petName);
    ASSERT_TRUE(WriteGuardExecutable(other, BUILD_DIR));
    ConfigStore(other.configFile).WriteSetting("主目录", other.binDir);
    ConfigStore(other.configFile).WriteSetting("进程名", m_petName);
    const ProcessId otherId = StartDetached(otherPet, {}, otherRun.string());
    ASSERT_TRUE(waitFor([&] { return lines((otherRun / "starts.log").string()).size() == 1; }));
    const ProcessId otherGuard = StartDetached(GuardExecutable(other), {}, other.binDir);
    ASSERT_NE(otherGuard, 0u);

    startPet();
    ASSERT_NE(waitForStart(1), 0u);
    startGuard();
    EXPECT_TRUE(ProcessAlive(m_guard)) << "ours runs beside the other copy's";
    EXPECT_TRUE(ProcessAlive(otherGuard));
    const ProcessId second = StartDetached(GuardExecutable(m_paths), {}, m_paths.binDir);
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(WaitForProcessEnd(second, 3000)) << "a second guard from our binDir leaves";
    EXPECT_TRUE(ProcessAlive(m_guard));

    // Each guard brings back its own pet.
    ::kill(static_cast<pid_t>(otherId), SIGKILL);
    ::kill(static_cast<pid_t>(waitForStart(1)), SIGKILL);
    EXPECT_NE(waitForStart(2), 0u);
    EXPECT_TRUE(waitFor([&] { return lines((otherRun / "starts.log").string()).size() == 2; }));
    TerminateProcessById(otherGuard, false);
}

// An installed pet runs from a folder that is not its run directory. It tells the guard its process id at
// start; the guard watches that one, not the first process of the same name (another copy's, started
// earlier), and starts it again from where it was.
TEST_F(GuardTest, WatchesThePetThatAnnouncedItselfThoughOthersHaveItsName)
{
    const fs::path elsewhere = m_root.path() / "别处";
    const std::string stranger = copyProgram(GUARD_TEST_PET, elsewhere, m_petName);
    const ProcessId strangerId = StartDetached(stranger, {}, elsewhere.string());
    ASSERT_TRUE(waitFor([&] { return lines((elsewhere / "starts.log").string()).size() == 1; }));
    const fs::path installed = m_root.path() / "安装";
    const std::string pet = copyProgram(GUARD_TEST_PET, installed, m_petName);
    const ProcessId ours = StartDetached(pet, {}, installed.string());
    ASSERT_TRUE(waitFor([&] { return lines((installed / "starts.log").string()).size() == 1; }));
    ASSERT_LT(strangerId, ours);

    m_guard = StartDetached(GuardExecutable(m_paths), {CompanionNames::GuardPetOption, std::to_string(ours)},
                            m_paths.binDir);
    ASSERT_NE(m_guard, 0u);
    std::this_thread::sleep_for(1s);
    ::kill(static_cast<pid_t>(ours), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return lines((installed / "starts.log").string()).size() == 2; }))
        << "ours is started again";
    const auto next = static_cast<ProcessId>(std::stoul(lines((installed / "starts.log").string()).at(1)));
    EXPECT_EQ(ProcessExecutable(next), pet);
    EXPECT_EQ(ProcessWorkingDir(next), installed.string());
    EXPECT_TRUE(ProcessAlive(strangerId));
    EXPECT_EQ(lines((elsewhere / "starts.log").string()).size(), 1u);
    FileBytes::write((elsewhere / "quit").string(), "");
    FileBytes::write((installed / "quit").string(), "");
}

INSTANTIATE_TEST_SUITE_P(Companions, GuardFindingTest, ::testing::Values(FoundThrough::ConfigFile, FoundThrough::LaunchRecord),
                         [](const auto &info) {
                             return info.param == FoundThrough::ConfigFile ? std::string("ConfigFile")
                                                                           : std::string("LaunchRecord");
                         });

} // namespace
