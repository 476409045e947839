// The pet's life in the real program, seen on the screen and driven with the mouse: it falls to the
// ground, can be dragged and falls back, eats a file dropped on its bowl, and punishes presses when its
// mood is at 0.
#include "programfixture.h"

#include <algorithm>

namespace {

using namespace programtest;

constexpr int Ground = ScreenHeight; // no panel on the test's display: the ground is the screen's bottom

class PetLifeTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        startDisplay(false);
        notFirstStart();
    }

    // Waits until the pet stands on the ground and returns where it is drawn. A fall from the top edge
    // takes 20 s (2 pixels a step).
    QRect waitUntilStanding(std::chrono::milliseconds limit = 40s)
    {
        QRect box;
        waitFor([&] { return standing(box = petBox()); }, limit);
        return box;
    }

    // Drags files from a drag-source window onto the bowl at the right end of the ground. The source
    // stays alive until the test ends: the bowl reads the dropped paths from it after the drop.
    void dropOnBowl(const std::vector<std::string> &paths)
    {
        QStringList args = {"200", "200"};
        for (const std::string &p : paths)
            args << QString::fromStdString(p);
        m_second.setProcessEnvironment(m_env);
        m_second.start(QStringLiteral(DRAGSOURCE_EXE), args);
        ASSERT_TRUE(m_second.waitForStarted(3000));
        ASSERT_TRUE(m_second.waitForReadyRead(10000)); // "ready"
        std::this_thread::sleep_for(300ms);
        xdotool({"mousemove", "240", "240", "mousedown", "1"});
        std::this_thread::sleep_for(200ms);
        glide({240, 240}, {ScreenWidth - 50, Ground - 30}, 20);
        std::this_thread::sleep_for(300ms); // let the target answer the last position before the drop
        xdotool({"mouseup", "1"});
    }

    std::string writeFile(const std::string &name)
    {
        const fs::path file = m_root / "home" / name;
        FileBytes::write(file.string(), "food");
        return file.string();
    }
};

TEST_F(PetLifeTest, FallsStandsAndIsDraggedThenFallsBack)
{
    startProgram(m_program, {"--hold", "sit", "--at", "400"});
    QRect box;
    ASSERT_TRUE(waitFor([&] {
        box = petBox();
        return !box.isEmpty();
    }));
    EXPECT_LT(box.top(), 150) << "a new pet appears at the top edge";

    box = waitUntilStanding();
    ASSERT_GE(box.bottom(), Ground - 71) << "the pet stands on the ground";
    EXPECT_LE(box.bottom(), Ground + 2);

    // Pick it up and carry it to the middle of the screen.
    const QPoint target(ScreenWidth / 2, ScreenHeight / 3);
    const QRect carried = carryPetTo(target);
    ASSERT_TRUE(carried.contains(target)) << "the pet follows the cursor";
    EXPECT_LT((carried.center() - target).manhattanLength(), 40) << "its centre is on the cursor";
    xdotool({"mouseup", "1"});

    // Let go in mid-air, it falls back to the ground.
    std::this_thread::sleep_for(1s);
    const QRect falling = petBox();
    EXPECT_GT(falling.top(), carried.top()) << "it sinks once released";
    EXPECT_LT(falling.bottom(), Ground - 100);
    box = waitUntilStanding();
    EXPECT_GE(box.bottom(), Ground - 20);
}

// A custom character with no picture for an action shows nothing in that action; with an empty custom
// folder the pet shows in none, while the program runs on as usual.
TEST_F(PetLifeTest, ACustomCharacterWithoutPicturesShowsNoPet)
{
    config.WriteSetting("是否使用自定角色", "1");
    config.WriteSetting("饥饿模式", "1"); // for the bowl, which shows that the program is up
    startProgram(m_program);
    ASSERT_TRUE(waitFor([&] {
        const QImage shot = screenshot().convertToFormat(QImage::Format_RGB32);
        int lit = 0;
        for (int y = Ground - 70; !shot.isNull() && y < Ground; ++y)
            for (int x = ScreenWidth - 100; x < ScreenWidth; ++x)
                lit += qGray(shot.pixel(x, y)) > 20;
        return lit > 1000;
    })) << "the bowl is drawn";
    for (int look = 0; look < 5; ++look) {
        EXPECT_TRUE(petBox().isEmpty()) << "look " << look;
        std::this_thread::sleep_for(1s);
    }
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(PetLifeTest, AFileDroppedOnTheBowlIsEatenIntoTheTrash)
{
    startProgram(m_program, sittingAt(400));
    waitUntilStanding();
    const std::string file = writeFile("新建文本文档.txt");
    dropOnBowl({file});

    const fs::path trash = m_root / "data" / "Trash";
    ASSERT_TRUE(waitFor([&] { return !fs::exists(file); }, 10s)) << "the file is eaten";
    EXPECT_TRUE(fs::exists(trash / "files" / "新建文本文档.txt"));
    EXPECT_TRUE(fs::exists(trash / "info" / "新建文本文档.txt.trashinfo"));

    // The pet eats standing beside the bowl, which sits at the right edge.
    QRect eating;
    EXPECT_TRUE(waitFor([&] {
        eating = petBox();
        return eating.right() >= ScreenWidth - 130 && eating.right() < ScreenWidth - 95 &&
               eating.bottom() >= Ground - 20;
    }, 3s)) << "pet drawn at " << eating.x() << "," << eating.y() << " " << eating.width() << "x" << eating.height();

    // "新建" feeds 2 and cheers 1, from the first start's 50 and 10.
    EXPECT_TRUE(waitFor([&] { return config.ReadAttribute("饱食") == "52"; }, 5s)) << config.ReadAttribute("饱食");
    EXPECT_TRUE(waitFor([&] { return config.ReadAttribute("心情") == "11"; }, 2s)) << config.ReadAttribute("心情");
}

TEST_F(PetLifeTest, WithForceDeleteTheFileIsDestroyedAndNothingIsLeftBehind)
{
    config.WriteSetting("强制删除", "1");
    startProgram(m_program, sittingAt(400));
    waitUntilStanding();
    const std::string file = writeFile("烤全羊.bin");
    dropOnBowl({file});

    ASSERT_TRUE(waitFor([&] { return !fs::exists(file); }, 10s)) << "the file is eaten";
    EXPECT_FALSE(fs::exists(m_root / "data" / "Trash" / "files" / "烤全羊.bin"));
    // The folder it went through goes right after (the file leaves its place first); only the program's
    // single-instance socket stays there.
    std::string left;
    EXPECT_TRUE(waitFor([&] {
        left.clear();
        for (const auto &entry : fs::directory_iterator(m_root / "tmp"))
            if (!entry.is_socket())
                left += entry.path().string() + " ";
        return left.empty();
    }, 5s)) << left;
    EXPECT_TRUE(waitFor([&] { return config.ReadAttribute("饱食") == "70"; }, 5s)) << config.ReadAttribute("饱食");
}

TEST_F(PetLifeTest, AtMoodZeroAPressIsRefusedAndTheFlightHoldsThePointer)
{
    config.WriteSetting("惩罚模式", "1");
    config.WriteAttribute("饱食", "50");
    config.WriteAttribute("心情", "0");
    // Seed 1: the creation sound, then a refusal that is a flight (a shake on seed 2).
    startProgram(m_program, sittingAt(400, 1));
    const PetInView pet = waitUntilPressable();
    ASSERT_TRUE(pet.pressable);
    xdotool({"mousemove", QString::number(pet.grip.x()), QString::number(pet.grip.y())});
    std::this_thread::sleep_for(150ms);
    xdotool({"click", "1"});
    std::this_thread::sleep_for(400ms);

    // Held on the fleeing pet (which moves a pixel a step), wherever the user tries to go.
    xdotool({"mousemove", "5", "5"});
    std::this_thread::sleep_for(150ms);
    const QPoint at = pointer();
    ASSERT_NE(at, QPoint(5, 5)) << "the refusal let the pointer go";
    EXPECT_LT((at - pet.grip).manhattanLength(), 90) << "pointer " << at.x() << "," << at.y();
    xdotool({"mousemove", QString::number(ScreenWidth - 5), QString::number(ScreenHeight - 5)});
    std::this_thread::sleep_for(100ms);
    const QPoint still = pointer();
    EXPECT_LT((still - at).manhattanLength(), 30) << "the pointer stays on the pet";
    // Its picture lies around the held pointer.
    const QImage shot = screenshot().convertToFormat(QImage::Format_RGB32);
    bool near = false;
    for (int y = std::max(0, still.y() - 50); y <= std::min(ScreenHeight - 1, still.y() + 50) && !near; ++y)
        for (int x = std::max(0, still.x() - 50); x <= std::min(ScreenWidth - 1, still.x() + 50) && !near; ++x)
            near = qRed(shot.pixel(x, y)) + qGreen(shot.pixel(x, y)) + qBlue(shot.pixel(x, y)) > 60;
    EXPECT_TRUE(near) << "nothing drawn around the held pointer " << still.x() << "," << still.y();

    // The flight ends within 300 steps of 50 ms; then the pointer is free again.
    EXPECT_TRUE(waitFor([&] {
        xdotool({"mousemove", "7", "9"});
        return pointer() == QPoint(7, 9);
    }, 25s));
}

} // namespace

namespace {

// Ending the program while a refused press is being handled: the press worker and a screen shake are
// running, and both draw on the windows that go at the end. The program ends normally (code 0) with
// every worker joined first; the sanitizer build reports any use of a freed window as a failure.
class ProgramEndTest : public PetLifeTest, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        // Closing a window goes through the window manager, as on a desktop.
        startDisplay(std::string(GetParam()) == "WindowClosed");
        notFirstStart();
    }
};

TEST_P(ProgramEndTest, EndsCleanlyWhileAPressAndAShakeAreRunning)
{
    config.WriteSetting("惩罚模式", "1");
    config.WriteAttribute("饱食", "50");
    config.WriteAttribute("心情", "0");
    startProgram(m_program, sittingAt(400, 2)); // seed 2: the first refusal is a shake
    const PetInView pet = waitUntilPressable();
    ASSERT_FALSE(pet.box.isEmpty()) << "the pet never stood where a press reaches it";
    const QPoint grip = pet.grip;
    xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
    std::this_thread::sleep_for(150ms);
    for (int i = 0; i < 3; ++i)
        xdotool({"click", "1"}); // refusals: a shake (10 ms steps) first, then a flight or a shake, on workers
    const std::string how = GetParam();
    if (how == "SIGTERM") {
        m_program.terminate();
    } else {
        const std::string window = run("xdotool", {"search", "--name", "^ZQV2333$"});
        run("wmctrl", {"-i", "-c", QString::fromStdString(window.substr(0, window.find('\n')))});
    }
    ASSERT_TRUE(m_program.waitForFinished(20000));
    const QByteArray errors = m_program.readAllStandardError();
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(m_program.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
    // Nothing holds the pointer any more.
    xdotool({"mousemove", "7", "9"});
    EXPECT_EQ(pointer(), QPoint(7, 9));
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramEndTest, ::testing::Values("SIGTERM", "WindowClosed"));

} // namespace
