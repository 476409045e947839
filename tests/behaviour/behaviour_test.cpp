#include "behaviour/clones.h"
#include "behaviour/behaviour.h"
#include "behaviour/interaction.h"

#include "needs/attributes.h"
#include "../support/petfakes/petfixture.h"
#include "../support/petfakes/recordingcursor.h"
#include "core/wakesignal.h"
#include "pets/motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <random>

namespace {

constexpr int Ground = 1040 - 100; // y of a 100-pixel pet standing on the ground line

int RunUntilFree(PetWorld &w, Pet &pet, int limit)
{
    for (int tick = 1; tick <= limit; ++tick) {
        BehaviourTick(w.context);
        if (pet.busy == 0)
            return tick;
    }
    return -1;
}

TEST(BehaviourTick, DanceOf9000MsEndsInThe181stTickAndTheNextChoiceFollows)
{
    PetWorld w;
    Pet &pet = w.addPet(800, Ground, ActionKind::Idle, 0);
    w.random->push({3, 9000}); // dance, 9000 ms
    EXPECT_EQ(RunUntilFree(w, pet, 400), 181);
    EXPECT_EQ(pet.action, ActionKind::Dance);
    EXPECT_EQ(w.picture(pet), PetWorld::name(CharacterImageSet::Dance));
    w.random->push({12, 10000}); // sit
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Sit);
    EXPECT_EQ(pet.durationMs, 10000);
    EXPECT_EQ(pet.elapsedMs, 50);
}

TEST(BehaviourTick, TimedActionCutShortByADragDoesNotShortenTheNextOne)
{
    PetWorld w;
    Pet &pet = w.addPet(800, Ground, ActionKind::Idle, 0);
    pet.elapsedMs = 40000; // left over from an abandoned action
    w.random->push({1, 9000});
    EXPECT_EQ(RunUntilFree(w, pet, 400), 181);
}

TEST(BehaviourTick, NewPetFallsFromTheTopAndStandsAfter469TicksAt1038)
{
    PetWorld w;
    w.random->push({700, 2});
    CreatePet(w.context);
    Pet &pet = w.context.pets.at(1);
    EXPECT_EQ(RunUntilFree(w, pet, 1000), 469);
    EXPECT_EQ(pet.y + pet.height, 1038);
    EXPECT_EQ(w.scene.object(pet.objectId).y, 938);
    EXPECT_EQ(w.scene.object(pet.objectId).x, 700);
}

TEST(BehaviourTick, PetDroppedBelowTheGroundRisesBackAndStandsAboveIt)
{
    PetWorld w;
    Pet &pet = w.addPet(800, Ground + 1);
    EXPECT_EQ(RunUntilFree(w, pet, 10), 1);
    EXPECT_EQ(pet.y + pet.height, 1039);
}

TEST(BehaviourTick, FlightFrom500_600EndsAfter120TicksAt620_480ThenFalls)
{
    PetWorld w;
    RecordingCursor cursor;
    w.context.cursor = &cursor;
    w.context.targetMarker = w.scene.createObject(0, 0, false);
    Pet &pet = w.addPet(500, 600, ActionKind::Fall, 1);
    w.random->push({620, 400});
    FlyToRandomTarget(w.context, 1);
    EXPECT_EQ(pet.action, ActionKind::PunishFlight);
    EXPECT_EQ(w.scene.object(w.context.targetMarker).x, 620);
    EXPECT_EQ(w.scene.object(w.context.targetMarker).y, 400);
    EXPECT_TRUE(w.scene.object(w.context.targetMarker).visible);
    EXPECT_EQ(w.scene.object(pet.objectId).angle, HeadingAngle(500, 600, 620, 400));

    for (int tick = 1; tick <= 120; ++tick) {
        BehaviourTick(w.context);
        ASSERT_EQ(pet.x, 500 + tick);
        ASSERT_EQ(pet.y, 600 - tick);
        ASSERT_EQ(cursor.all().back(),
                  std::to_string(500 + tick + 45) + " " + std::to_string(600 - tick + 50) + " 1 1");
    }
    EXPECT_EQ(pet.action, ActionKind::PunishFlight);
    EXPECT_EQ(w.scene.object(pet.objectId).x, 620);
    EXPECT_EQ(w.scene.object(pet.objectId).y, 480);

    BehaviourTick(w.context); // the flight ends and the first falling step follows at once
    EXPECT_EQ(pet.action, ActionKind::Fall);
    EXPECT_EQ(pet.y, 482);
    EXPECT_EQ(w.scene.object(pet.objectId).angle, 0);
    EXPECT_FALSE(w.scene.object(w.context.targetMarker).visible);
    EXPECT_EQ(cursor.all().back(), "release");
}

TEST(BehaviourTick, ClimbChosenAtTheTopTurnsIntoAFallInTheSameTick)
{
    PetWorld w;
    Pet &pet = w.addPet(800, 0, ActionKind::Idle, 0);
    w.random->push({16, 0});
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Fall);
    EXPECT_EQ(pet.busy, 1);
    EXPECT_EQ(pet.y, 2);
    EXPECT_EQ(w.picture(pet), PetWorld::name(CharacterImageSet::Fly));
}

TEST(BehaviourTick, ClimbHangsOnTheEdgeAndEndsInAFallAtItsTarget)
{
    PetWorld w;
    Pet &right = w.addPet(800, Ground, ActionKind::Idle, 0);
    Pet &left = w.addPet(300, Ground, ActionKind::Idle, 0);
    w.random->push({17, 930, 18, 936});
    BehaviourTick(w.context);
    EXPECT_EQ(right.action, ActionKind::ClimbRight);
    EXPECT_EQ(right.x, 1920 - 90);
    EXPECT_EQ(right.y, Ground - 2);
    EXPECT_EQ(w.scene.object(right.objectId).flip, 0);
    EXPECT_EQ(left.action, ActionKind::ClimbLeft);
    EXPECT_EQ(left.x, 0);
    EXPECT_EQ(w.scene.object(left.objectId).flip, 1);
    BehaviourTick(w.context);
    BehaviourTick(w.context); // the left one reached 936: a fall, one step down onto the ground
    EXPECT_EQ(left.action, ActionKind::Fall);
    EXPECT_EQ(left.y, 938);
    BehaviourTick(w.context);
    BehaviourTick(w.context);
    EXPECT_EQ(right.y, 930);
    EXPECT_EQ(right.action, ActionKind::ClimbRight);
    BehaviourTick(w.context);
    EXPECT_EQ(right.action, ActionKind::Fall);
}

TEST(BehaviourTick, WalkEndsOnceTheTargetIsReachedOrPassed)
{
    PetWorld w;
    Pet &pet = w.addPet(800, Ground, ActionKind::Idle, 0);
    w.random->push({7, 805});
    EXPECT_EQ(RunUntilFree(w, pet, 10), 4); // 802, 804, 806, then the end
    EXPECT_EQ(pet.x, 806);
    EXPECT_EQ(w.scene.object(pet.objectId).x, 806);
}

TEST(BehaviourTick, FlyUpRisesToItsTargetThenFalls)
{
    PetWorld w;
    Pet &pet = w.addPet(800, Ground, ActionKind::Idle, 0);
    w.random->push({11, Ground - 4});
    BehaviourTick(w.context);
    BehaviourTick(w.context);
    EXPECT_EQ(pet.y, Ground - 4);
    EXPECT_EQ(pet.action, ActionKind::FlyUp);
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Fall);
}

TEST(BehaviourTick, ReleasedDraggedPetFallsFromWhereItWasLeft)
{
    PetWorld w;
    Pet &pet = w.addPet(800, 300, ActionKind::Dragged, 1);
    pet.dragging = 1;
    w.scene.place(pet.objectId, 600, 200); // the drag moved it
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Dragged);
    EXPECT_EQ(pet.x, 600);
    pet.dragging = 0;
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Fall);
    EXPECT_EQ(pet.y, 200);
    BehaviourTick(w.context);
    EXPECT_EQ(pet.y, 202);
}

TEST(BehaviourTick, KeepsTheMainPetsSatietyInRangeWithoutTouchingReadOutOrStore)
{
    PetWorld w;
    Pet &pet = w.addPet(800, Ground, ActionKind::Idle, 1);
    pet.durationMs = 100000;
    for (auto [before, after] : {std::pair{0, 1}, {-5, 1}, {150, 100}, {50, 50}}) {
        pet.satiety = before;
        BehaviourTick(w.context);
        EXPECT_EQ(pet.satiety, after) << before;
    }
    EXPECT_TRUE(w.ui.satietyTexts.empty());
    EXPECT_EQ(w.context.config->ReadAttribute("饱食"), "");
}

// ---- eating beside the bowl

struct BowlSide {
    int bowlLeft;
    int petX;
};
class EatingBesideTheBowl : public testing::TestWithParam<BowlSide> {};

TEST_P(EatingBesideTheBowl, PetStandsOnTheGroundBesideTheBowlFor25Ticks)
{
    PetWorld w;
    w.ui.left = GetParam().bowlLeft;
    Pet &pet = w.addPet(100, 300, ActionKind::Idle, 1);
    pet.satiety = 50;
    pet.durationMs = 100000;
    const int flipBefore = 1;
    w.scene.setFlip(pet.objectId, flipBefore);
    w.context.eatQueue.push_back((w.dir / "nothing-here.txt").string());
    const int playsBefore = w.scene.object(pet.objectId).plays;
    EXPECT_EQ(RunUntilFree(w, pet, 100), 25);
    EXPECT_EQ(pet.action, ActionKind::Eat);
    EXPECT_EQ(pet.x, GetParam().petX);
    EXPECT_EQ(pet.y, Ground);
    EXPECT_EQ(w.picture(pet), PetWorld::name(CharacterImageSet::Eat));
    EXPECT_EQ(w.scene.object(pet.objectId).frame, 25);     // stepped by the ticks, not played
    EXPECT_EQ(w.scene.object(pet.objectId).plays, playsBefore);
    EXPECT_EQ(w.scene.object(pet.objectId).flip, flipBefore);
    EXPECT_EQ(pet.eatFrame, 0);
    EXPECT_TRUE(w.context.eatingFile.empty());
    EXPECT_EQ(pet.satiety, 51);
}

INSTANTIATE_TEST_SUITE_P(Sides, EatingBesideTheBowl,
                         testing::Values(BowlSide{500, 600}, BowlSide{501, 411}, BowlSide{1820, 1730}));

TEST(BehaviourTick, ThreeDroppedFilesAreEatenOnePerTickInDropOrder)
{
    PetWorld w;
    Pet &pet = w.addPet(100, Ground, ActionKind::Idle, 1);
    pet.satiety = 50;
    pet.durationMs = 100000;
    for (const char *name : {"a.txt", "鸡腿.txt", "b.txt"})
        w.context.eatQueue.push_back((w.dir / name).string());
    std::vector<int> satiety;
    for (int i = 0; i < 3; ++i) {
        BehaviourTick(w.context);
        satiety.push_back(pet.satiety);
    }
    EXPECT_EQ(satiety, (std::vector<int>{51, 61, 62}));
    EXPECT_TRUE(w.context.eatQueue.empty());
    EXPECT_EQ(RunUntilFree(w, pet, 100), 22); // the meal counts from the first file
}

// ---- sleeping and the diary

TEST(BehaviourTick, SleepingMainPetAnnouncesTheDiaryAndWakingClosesTheOpenFrame)
{
    PetWorld w;
    Pet &main = w.addPet(100, Ground, ActionKind::Idle, 1);
    main.durationMs = 1000000;
    main.mood = 30;
    Pet &clone = w.addPet(800, Ground, ActionKind::Idle, 0);
    w.random->push({9, 9000});
    BehaviourTick(w.context);
    EXPECT_EQ(clone.action, ActionKind::Sleep);
    EXPECT_EQ(w.ui.diaryPicture(), PetUi::DiaryPicture::Plain); // a sleeping clone does not announce it

    w.ui.diaryFrame = true;
    EXPECT_EQ(RunUntilFree(w, clone, 400), 180);
    EXPECT_FALSE(w.ui.diaryFrameVisible());
    EXPECT_EQ(main.mood, 20);
    EXPECT_EQ(w.context.config->ReadAttribute("心情"), "20");

    main.busy = 0;
    w.random->push({10, 9000});
    BehaviourTick(w.context);
    EXPECT_EQ(main.action, ActionKind::Sleep);
    EXPECT_EQ(w.ui.diaryPicture(), PetUi::DiaryPicture::New);
    RunUntilFree(w, main, 400);
    EXPECT_EQ(w.ui.diaryPicture(), PetUi::DiaryPicture::Plain);
    EXPECT_EQ(main.mood, 20); // the frame was already closed
}

// ---- hunger

TEST(BehaviourTick, StarvingMainPetOnlySleepsAndSaysSo)
{
    PetWorld w;
    w.context.settings.hungerMode = 1;
    Pet &pet = w.addPet(100, Ground, ActionKind::Idle, 0);
    pet.satiety = 1;
    w.random->push({4, 9000}); // a dance drawn, overridden
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Sleep);
    ASSERT_EQ(w.ui.balloons.size(), 1u);
    EXPECT_TRUE(w.ui.balloons[0].show);
    EXPECT_EQ(w.ui.balloons[0].text, "我要睡觉了,吃饭喊我");
    EXPECT_EQ(w.ui.balloons[0].x, 102);
    EXPECT_EQ(w.ui.balloons[0].y, Ground);
    EXPECT_EQ(RunUntilFree(w, pet, 400), 180);
    w.random->push({7, 9000});
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Sleep);
}

TEST(BehaviourTick, HungerLinesShowOnceUntilDismissedAndFollowThePet)
{
    PetWorld w;
    w.context.settings.hungerMode = 1;
    Pet &pet = w.addPet(100, Ground, ActionKind::Idle, 1);
    pet.durationMs = 1000000;
    pet.satiety = 35;
    BehaviourTick(w.context);
    EXPECT_TRUE(w.ui.balloons.empty());
    pet.satiety = 30;
    BehaviourTick(w.context);
    BehaviourTick(w.context);
    ASSERT_EQ(w.ui.balloons.size(), 2u);
    EXPECT_EQ(w.ui.balloons[0].text, "我需要找点吃的");
    EXPECT_FALSE(w.ui.balloons[1].show);
    EXPECT_EQ(w.ui.balloons[1].x, 100);
    BalloonDismissed(w.context);
    pet.satiety = 10;
    BehaviourTick(w.context);
    EXPECT_EQ(w.ui.balloons.back().text, "好饿,我已经饿昏了\r\n假的我装的....");

    // Hunger mode off: nothing at all.
    w.context.settings.hungerMode = 0;
    BalloonDismissed(w.context);
    const size_t before = w.ui.balloons.size();
    BehaviourTick(w.context);
    EXPECT_EQ(w.ui.balloons.size(), before);
}

TEST(HungerLine, OnlyTheFiveThresholdsHaveALine)
{
    EXPECT_STREQ(HungerLine(20), "我要饿死啦,有没有人呐");
    EXPECT_STREQ(HungerLine(40), "好想吃点什么");
    for (int satiety : {0, 2, 11, 35, 41, 100})
        EXPECT_EQ(HungerLine(satiety), nullptr) << satiety;
}

TEST(BehaviourTick, ClonesNeverShowHungerLinesNorSleepForHunger)
{
    PetWorld w;
    w.context.settings.hungerMode = 1;
    Pet &main = w.addPet(100, Ground, ActionKind::Idle, 1);
    main.satiety = 50;
    main.durationMs = 1000000;
    Pet &clone = w.addPet(800, Ground, ActionKind::Idle, 0);
    w.random->push({3, 9000});
    BehaviourTick(w.context);
    EXPECT_EQ(clone.action, ActionKind::Dance);
    EXPECT_TRUE(w.ui.balloons.empty());
}

// ---- the pace

// Drives a pace the way the scene view's clock does: a look, then a sleep until the time the pace asks
// for. sleep(ms) gets -1 when nothing is due until a notice; it moves now on and returns whether to go
// on.
void Drive(AppContext &context, long long &now, const std::function<bool(long long ms)> &sleep)
{
    StartBehaviour(context);
    BehaviourPace pace;
    for (;;) {
        const long long next = pace.run(context, now);
        if (!sleep(next < 0 ? -1 : next - now))
            return;
    }
}

TEST(BehaviourPace, TicksEvery50MsAndStopsBetweenTicks)
{
    PetWorld w;
    Pet &pet = w.addPet(800, 0, ActionKind::Fall, 1);
    long long now = 1000;
    int sleeps = 0;
    Drive(w.context, now, [&](long long ms) {
        EXPECT_EQ(ms, 50); // one wake-up per step
        now += ms;
        return ++sleeps < 20; // 1000 ms of waiting
    });
    EXPECT_EQ(pet.y, 2 * 19); // ticks at +50 ms ... +950 ms; the stop comes before the one at +1000 ms

    // Stopped, nothing is due and no tick runs, however late the look.
    BehaviourPace pace;
    StopBehaviour(w.context);
    EXPECT_EQ(pace.run(w.context, now + 1000), -1);
    EXPECT_EQ(pet.y, 2 * 19);
}

TEST(BehaviourPace, ALateLookTicksAtOnceAndAsksForTheNextAStepAfterThatTick)
{
    PetWorld w;
    Pet &pet = w.addPet(800, 0, ActionKind::Fall, 1);
    StartBehaviour(w.context);
    BehaviourPace pace;
    EXPECT_EQ(pace.run(w.context, 0), BehaviourTickMs);
    // Every look 70 ms after the last (a tick that took that long): each ticks at once.
    for (long long now = 70; now <= 350; now += 70)
        EXPECT_EQ(pace.run(w.context, now), now + BehaviourTickMs);
    EXPECT_EQ(pet.y, 2 * 5);
}

TEST(BehaviourPace, RestingPetsSleepThroughTheirTicksAndTheirActionsKeepTheirLength)
{
    // The dance of 9000 ms ends in the 181st tick (see BehaviourTick above): at 181 x 50 ms of clock
    // time, however long the sleeps, also when a notice (or a frame due) wakes the clock early.
    for (const bool earlyWakes : {false, true}) {
        PetWorld w;
        Pet &pet = w.addPet(800, Ground, ActionKind::Idle, 0);
        w.random->push({3, 9000}); // dance, 9000 ms
        const long long start = 1000;
        long long now = start, freeAt = -1;
        int sleeps = 0;
        Drive(w.context, now, [&](long long ms) {
            ++sleeps;
            if (pet.busy == 0 && pet.action == ActionKind::Dance && freeAt < 0) {
                freeAt = now;
                return false;
            }
            // An early wake ends a long sleep 130 ms in.
            now += earlyWakes && sleeps % 3 == 0 ? std::min<long long>(ms, 130) : ms;
            return true;
        });
        EXPECT_EQ(freeAt, start + 181 * BehaviourTickMs) << (earlyWakes ? "with early wakes" : "");
        EXPECT_EQ(pet.action, ActionKind::Dance);
        // About one wake-up a second instead of twenty.
        EXPECT_LE(sleeps, earlyWakes ? 40 : 15);
    }
}

TEST(BehaviourPace, NoTickIsSleptThroughWhileAnythingButTimeChanges)
{
    PetWorld w;
    Pet &resting = w.addPet(800, Ground, ActionKind::Sit, 1);
    resting.durationMs = 100000;
    resting.satiety = 0;
    EXPECT_EQ(QuietTicks(w.context, MostQuietTicks), 0) << "the next tick brings satiety into range";
    resting.satiety = 50;
    EXPECT_EQ(QuietTicks(w.context, MostQuietTicks), MostQuietTicks);
    resting.elapsedMs = 100000 - 3 * BehaviourTickMs; // three ticks of time left: the fourth ends it
    EXPECT_EQ(QuietTicks(w.context, MostQuietTicks), 3);
    resting.elapsedMs = 0;
    {
        std::lock_guard lock(w.context.eatQueueLock);
        w.context.eatQueue.push_back("/tmp/food.txt");
    }
    EXPECT_EQ(QuietTicks(w.context, MostQuietTicks), 0) << "a file waits to be eaten";
    w.context.eatQueue.clear();
    Pet &falling = w.addPet(300, 0, ActionKind::Fall, 1);
    EXPECT_EQ(QuietTicks(w.context, MostQuietTicks), 0) << "a pet falls";
    falling.action = ActionKind::Sleep;
    falling.durationMs = 100000;
    EXPECT_EQ(QuietTicks(w.context, MostQuietTicks), MostQuietTicks);
    resting.dragging = 1;
    EXPECT_EQ(QuietTicks(w.context, MostQuietTicks), 0) << "a pet is dragged";
}

TEST(BehaviourPace, WaitsWhileSteppedAsideAndGoesOnWithoutCatchingUp)
{
    PetWorld w;
    Pet &pet = w.addPet(800, 0, ActionKind::Fall, 1);
    w.context.settings.steppedAside = 1;
    long long now = 1000;
    int sleeps = 0;
    Drive(w.context, now, [&](long long ms) {
        ++sleeps;
        if (sleeps <= 2) {
            // Hidden: nothing is due, so the clock sleeps until a notice instead of waking each step.
            EXPECT_EQ(ms, -1);
            EXPECT_EQ(pet.y, 0);
            // A look for something else 5 s on; shown again 300 ms after that (its notice wakes).
            now += sleeps == 1 ? 5000 : 300;
            if (sleeps == 2)
                w.context.settings.steppedAside = 0;
            return true;
        }
        EXPECT_EQ(ms, BehaviourTickMs);
        now += ms;
        return sleeps < 22;
    });
    // A tick at once when shown, then one per 50 ms: 20 in all, none made up for the hidden time.
    EXPECT_EQ(pet.y, 2 * 20);
}

TEST(BehaviourPace, StartingWakesTheDriver)
{
    PetWorld w;
    int wakes = 0;
    w.context.behaviourWake.setReceiver([&] { ++wakes; });
    StartBehaviour(w.context);
    EXPECT_EQ(wakes, 1);
    w.context.behaviourWake.setReceiver({});
}

// The ticks on the window thread against its own work (creating pets, dragging, removing clones,
// dropping files) and the left-press workers running beside them. Run under TSan to check the locking.
TEST(BehaviourPace, TicksBesideTheWindowThreadsWorkAndThePressWorkers)
{
    PetWorld w;
    w.addPet(800, 0, ActionKind::Fall, 1).satiety = 50;
    PetInteraction interaction(w.context);
    StartBehaviour(w.context);
    BehaviourPace pace;
    long long now = 0;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 5; ++i) {
            w.random->push({100 * i, 2});
            CreatePet(w.context);
        }
        const int n = w.context.pets.count();
        const int index = FindPetByObject(w.context, w.context.pets.at(n).objectId);
        SetPetAction(w.context, index, ActionKind::Dragged, 0, 0, 0);
        {
            std::lock_guard lock(w.context.eatQueueLock);
            w.context.eatQueue.push_back((w.dir / ("x" + std::to_string(round))).string());
        }
        ChangeMood(w.context, 1, 1);
        interaction.objectLeftPressed(w.context.pets.at(1).objectId);
        for (int tick = 0; tick < 3; ++tick)
            pace.run(w.context, now += BehaviourTickMs);
        interaction.objectLeftReleased(w.context.pets.at(1).objectId);
        if (round % 5 == 4)
            RemoveClones(w.context);
    }
    w.context.leftPressWorker.wait();
    EXPECT_EQ(w.context.pets.count(), 1);
}

} // namespace

// Whatever a pet chooses, it ends: a long life of random choices on the ground never keeps one action
// longer than the longest timed one, a walk across the screen or a climb up its full height.
TEST(BehaviourTick, EveryChosenActionEndsWithinAMinuteOverALongLife)
{
    PetWorld w;
    Pet &pet = w.addPet(800, Ground, ActionKind::Idle, 0);
    std::mt19937 engine(20261213);
    w.context.random.setDraw([&engine](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(engine); });
    int longest = 0, run = 0;
    ActionKind longestAction = ActionKind::None;
    for (int tick = 0; tick < 200000; ++tick) {
        const ActionKind before = pet.action;
        BehaviourTick(w.context);
        run = pet.action == before && pet.busy != 0 ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            longestAction = pet.action;
        }
    }
    EXPECT_LE(longest, 60000 / BehaviourTickMs) << "longest action: " << longestAction;
}

namespace {

// A reproducible run: the main pet appears where asked, and with a held action every pet takes it on
// landing and keeps it, drawing nothing, so what the random source gives next is known.
TEST(ReproducibleRun, TheHeldActionIsTakenOnLandingAndKeptWithoutADraw)
{
    PetWorld w;
    w.context.reproducible.startX = 300;
    w.context.reproducible.startY = 900;
    w.context.reproducible.heldAction = static_cast<int>(ActionKind::Sit);
    CreatePet(w.context);
    Pet &pet = w.context.pets.at(1);
    EXPECT_EQ(pet.x, 300);
    EXPECT_EQ(pet.y, 900);
    const size_t drawsAtCreation = w.random->ranges.size();
    for (int tick = 0; tick < 20 * 60 * 5; ++tick) // five minutes, far past every drawn duration
        BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Sit);
    EXPECT_EQ(pet.x, 300);
    EXPECT_EQ(pet.y + pet.height, 1038);
    EXPECT_EQ(w.random->ranges.size(), drawsAtCreation) << "a held action draws nothing";
}

TEST(ReproducibleRun, OnlyTheRestingActionsAndTheWalksCanBeHeld)
{
    const std::pair<const char *, ActionKind> names[] = {
        {"idle", ActionKind::Idle}, {"dance", ActionKind::Dance}, {"sleep", ActionKind::Sleep},
        {"sit", ActionKind::Sit},   {"dig", ActionKind::Dig},     {"walk", ActionKind::None},
        {"walk-left", ActionKind::WalkLeft}, {"walk-right", ActionKind::WalkRight}, {"fly", ActionKind::None},
        {"Sit", ActionKind::None},  {"", ActionKind::None},
    };
    for (const auto &[name, kind] : names)
        EXPECT_EQ(RestingActionNamed(name), kind) << name;
}

TEST(ReproducibleRun, TheSameSeedDrawsTheSameValues)
{
    RandomSource a, b;
    a.seed(7);
    b.seed(7);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.between(1, 1000), b.between(1, 1000)) << "draw " << i;
}

} // namespace
