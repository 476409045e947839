// The real program with its guard switched on: killed, it comes back as one new copy.

#include "programfixture.h"

#include "platform/processes.h"

#include <csignal>

namespace {

using namespace programtest;

// Kills the running program and checks that the guard brings back one copy, which goes on running.
// SetUp lays the guard beside the program. The test then tracks both by process name and
// executable path, because the restarted copy is not the process that m_program holds. TearDown
// ends such leftovers for the same reason.
class GuardLifeTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        startDisplay(false);
        // Installed as a user would have it: the guard beside the program.
        fs::copy_file(GUARD_EXE, m_runDir / "桌宠_守护");
    }
    void TearDown() override
    {
        // The guard goes first, so that it cannot start the pet again after the pet is ended. The
        // path check spares processes of the same name started from elsewhere.
        for (const char *name : {"桌宠_守护", "deskpet"})
            for (ProcessId id : FindProcessesByName(name))
                if (ProcessExecutable(id).starts_with(m_runDir.string()))
                    TerminateProcessById(id, false);
        ProgramFixture::TearDown();
    }
    // Running processes started from the run directory under name.
    std::vector<ProcessId> running(const char *name) const
    {
        std::vector<ProcessId> found;
        for (ProcessId id : FindProcessesByName(name))
            if (ProcessAlive(id) && ProcessExecutable(id).starts_with(m_runDir.string()))
                found.push_back(id);
        return found;
    }
};

TEST_F(GuardLifeTest, AKilledPetIsStartedAgainOnce)
{
    notFirstStart();
    config.WriteSetting("桌宠守护", "1");
    startProgram(m_program);
    // Taken before the kill, since QProcess reports 0 once the process has ended.
    const auto first = static_cast<ProcessId>(m_program.processId());

    ASSERT_TRUE(waitFor([&] { return running("桌宠_守护").size() == 1; })) << "the creation handler starts the guard";
    EXPECT_EQ(FileBytes::read((m_runDir / "bin" / "桌宠_守护").string()), FileBytes::read(GUARD_EXE))
        << "start-up wrote the guard into bin";
    ASSERT_TRUE(waitFor([&] { return !run("xdotool", {"search", "--name", "^ZQV2333$"}, 3000).empty(); }));

    m_program.kill(); // SIGKILL
    m_program.waitForFinished(5000);
    std::vector<ProcessId> pets;
    ASSERT_TRUE(waitFor([&] {
        pets = running("deskpet");
        return !pets.empty();
    }, 15s)) << "the guard starts it again";
    EXPECT_NE(pets.front(), first);
    std::this_thread::sleep_for(2s);
    // Compares process ids, so a second copy fails this, and so does a crash followed by another
    // restart.
    EXPECT_EQ(running("deskpet"), pets) << "one copy, and it keeps running";
    EXPECT_EQ(running("桌宠_守护").size(), 1u) << "the new copy finds the guard and starts no second one";
    EXPECT_TRUE(waitFor([&] { return !run("xdotool", {"search", "--name", "^ZQV2333$"}, 3000).empty(); }))
        << "its window is up";
}

} // namespace
