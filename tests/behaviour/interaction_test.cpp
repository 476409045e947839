/*
 * Drives PetInteraction with pointer and key events in a fake PetWorld and checks the pet, the
 * scene, the sounds, the bowl and the diary afterwards. A left press is handled on a worker, so
 * the worker has to finish before the state is read. An accepted press sets buttonHeld, a later
 * mouseMoved turns that into a drag, and a release clears both, after which the behaviour ticks
 * let the pet fall. Where a result depends on chance, the numbers are queued beforehand, and their
 * order must match the order of the draws.
 */
#include "behaviour/interaction.h"

#include "needs/punishment.h"
#include "../support/petfakes/petfixture.h"
#include "behaviour/behaviour.h"
#include "../support/petfakes/flightwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Presses like the window thread does and waits for the worker to finish.
void Press(PetWorld &w, PetInteraction &interaction, int id)
{
    // The call can return while the worker is still busy, so reading the pet without the wait
    // below would race with it.
    interaction.objectLeftPressed(id);
    w.context.leftPressWorker.wait();
}

// For presses whose sound draw is not scripted, where any of the three is right.
bool IsPressSound(PetSound s)
{
    return s == PetSound::Press1 || s == PetSound::Press2 || s == PetSound::Press3;
}

TEST(PetInteraction, PressMoveAndReleaseDragThePetByItsCentreThenItFalls)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    Pet &pet = w.addPet(800, 940, ActionKind::Dance, 1);
    pet.durationMs = 100000;
    // An accepted press draws for its sound, and 3 gives Press3.
    w.random->push({3});
    Press(w, interaction, pet.objectId);
    EXPECT_EQ(pet.buttonHeld, 1);
    EXPECT_EQ(pet.action, ActionKind::Dance); // a press alone only arms the drag
    EXPECT_EQ(w.sounds.all().back(), PetSound::Press3);

    interaction.mouseMoved(401, 301, pet.objectId);
    EXPECT_EQ(pet.dragging, 1);
    EXPECT_EQ(pet.action, ActionKind::Dragged);
    EXPECT_EQ(w.picture(pet), PetWorld::name(CharacterImageSet::Dragged));
    // The object's corner is put 45 left of and 50 above the pointer, so the pointer at (401, 301)
    // places it at (356, 251).
    EXPECT_EQ(w.scene.object(pet.objectId).x, 401 - 45);
    EXPECT_EQ(w.scene.object(pet.objectId).y, 301 - 50);
    const int plays = w.scene.object(pet.objectId).plays;
    interaction.mouseMoved(500, 200, pet.objectId);
    EXPECT_EQ(w.scene.object(pet.objectId).plays, plays); // the picture is set once per drag
    EXPECT_EQ(w.scene.object(pet.objectId).x, 455);

    // A tick during the drag must neither end it nor pull the pet away from where the pointer put
    // it, 500 - 45 = 455.
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Dragged);
    EXPECT_EQ(pet.x, 455);
    interaction.objectLeftReleased(pet.objectId);
    EXPECT_EQ(pet.buttonHeld, 0);
    EXPECT_EQ(pet.dragging, 0);
    BehaviourTick(w.context);
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Fall);
    // The drag ended at 200 - 50 = 150, so the ticks after the release have moved the pet down by
    // 2.
    EXPECT_EQ(pet.y, 152);

    interaction.mouseMoved(900, 900, pet.objectId); // button up: no drag
    EXPECT_EQ(w.scene.object(pet.objectId).x, 455);
}

TEST(PetInteraction, LeavingThePetDropsIt)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    Pet &pet = w.addPet(800, 940, ActionKind::Idle, 1);
    Press(w, interaction, pet.objectId);
    interaction.mouseMoved(100, 100, pet.objectId);
    // Leaving clears the same two flags as a release, so a pet whose release never arrives does
    // not stay stuck to the pointer.
    interaction.objectLeft(pet.objectId);
    EXPECT_EQ(pet.buttonHeld, 0);
    EXPECT_EQ(pet.dragging, 0);
}

TEST(PetInteraction, PickUpClosesTheOpenDiaryAtTheCostOfMood)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    Pet &main = w.addPet(800, 940, ActionKind::Idle, 1);
    main.mood = 50;
    // main is still read after this second add, so the world must keep earlier Pet references
    // valid.
    Pet &clone = w.addPet(100, 940, ActionKind::Idle, 1);
    w.ui.diary = PetUi::DiaryPicture::New;
    w.ui.diaryFrame = true;
    // The press is on the second pet, but the first one pays for the closed diary: its mood goes
    // from 50 to 40 and the newest mood text says the same.
    Press(w, interaction, clone.objectId);
    EXPECT_EQ(clone.buttonHeld, 1);
    EXPECT_EQ(w.ui.diaryPicture(), PetUi::DiaryPicture::Plain);
    EXPECT_FALSE(w.ui.diaryFrameVisible());
    EXPECT_EQ(main.mood, 40);
    EXPECT_EQ(w.ui.moodTexts.back(), "40%");
}

TEST(PetInteraction, SecondPressWhileAWorkerRunsIsIgnored)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    Pet &pet = w.addPet(800, 940, ActionKind::Idle, 1);
    std::promise<void> release;
    // The blocked task keeps the worker occupied for as long as the test needs. A shared future
    // can be copied, which keeps the lambda copyable; a plain future would make it move-only.
    ASSERT_TRUE(w.context.leftPressWorker.tryStart([f = release.get_future().share()] { f.wait(); })); // a worker is running
    interaction.objectLeftPressed(pet.objectId);
    // Must come before the wait, which would otherwise never return. The pet still being free
    // afterwards shows that the second press was dropped and not queued.
    release.set_value();
    w.context.leftPressWorker.wait();
    EXPECT_EQ(pet.buttonHeld, 0);
}

// A quick click: the button comes up while the press is still being handled. The pet is not left
// armed, so moving the pointer over it afterwards does not pick it up.
TEST(PetInteraction, AClickReleasedBeforeItsPressIsHandledLeavesThePetFree)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    Pet &pet = w.addPet(800, 940, ActionKind::Idle, 1);
    // In this mode the press draws a number before it is accepted, which gives the test a point
    // inside the worker at which to stop it.
    w.context.settings.punishMode = 1;
    pet.mood = 100; // the press is allowed after its draw
    std::promise<void> drawn, released;
    auto go = released.get_future().share();
    bool first = true;
    w.context.random.setDraw([&drawn, &first, go](int lo, int) {
        // Only the first draw signals and blocks. Setting the promise a second time would throw,
        // and later draws must pass freely or the worker would not finish.
        if (std::exchange(first, false)) {
            drawn.set_value();
            go.wait(); // the worker waits here until the button is up
        }
        return lo;
    });
    // Press cannot be used here: it waits for the worker, while the worker waits for the button to
    // come up.
    interaction.objectLeftPressed(pet.objectId);
    // From here the worker is known to be inside the press. Releasing the button now, and letting
    // the worker go after that, makes the overlap certain instead of a matter of timing.
    drawn.get_future().wait();
    interaction.objectLeftReleased(pet.objectId);
    released.set_value();
    w.context.leftPressWorker.wait();
    EXPECT_EQ(pet.buttonHeld, 0);
    interaction.mouseMoved(300, 300, pet.objectId);
    EXPECT_EQ(pet.dragging, 0);
    EXPECT_EQ(pet.action, ActionKind::Idle);
}

TEST(PetInteraction, PressesOnOtherObjectsDoNothing)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    w.addPet(800, 940, ActionKind::Idle, 1);
    // An object that exists in the scene but has no pet behind it, so its id must match none.
    const int marker = w.scene.createObject(0, 0, true);
    const size_t sounds = w.sounds.all().size();
    Press(w, interaction, marker);
    interaction.objectRightPressed(marker);
    EXPECT_EQ(w.sounds.all().size(), sounds);
    EXPECT_TRUE(w.ui.panels.empty());
}

TEST(PetInteraction, RightPressOpensThePanelForThatPet)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    w.addPet(800, 940, ActionKind::Idle, 1);
    Pet &clone = w.addPet(100, 940, ActionKind::Idle, 1);
    interaction.objectRightPressed(clone.objectId);
    // The second pet added gives 2, so the panel follows the pressed pet and not the first one.
    EXPECT_EQ(w.ui.panels, std::vector<int>{2});
}

// ---- punishment through the press

TEST(PetInteraction, RefusedPressPlaysASoundAndPicksNothingUp)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    w.context.settings.punishMode = 1;
    w.context.targetMarker = w.scene.createObject(0, 0, false);
    Pet &pet = w.addPet(800, 600, ActionKind::Idle, 1);
    pet.mood = 0;
    // The numbers are used up in this order, so one draw more or less inside the press would shift
    // the target and the sound.
    w.random->push({1, 2, 700, 500, 2}); // c = 1 > mood 0: refused; e = 2: flight; target; press sound
    Press(w, interaction, pet.objectId);
    EXPECT_EQ(pet.buttonHeld, 0);
    EXPECT_EQ(pet.action, ActionKind::PunishFlight);
    EXPECT_EQ(pet.targetX, 700);
    EXPECT_EQ(w.sounds.all().back(), PetSound::Press2);
    // The refused press left buttonHeld at 0, so there is no drag for the move to start.
    interaction.mouseMoved(10, 10, pet.objectId);
    EXPECT_EQ(pet.dragging, 0);

    // Pressing the fleeing pet: refused again, without a draw, with a sound.
    const size_t draws = w.random->ranges.size();
    Press(w, interaction, pet.objectId);
    // The single new draw is the 1 to 3 for the sound, which proves that the mood was not tested
    // again.
    ASSERT_EQ(w.random->ranges.size(), draws + 1);
    EXPECT_EQ(w.random->ranges.back(), std::make_pair(1, 3));
    EXPECT_TRUE(IsPressSound(w.sounds.all().back()));
}

// ---- the bowl

struct BowlKey {
    int left;
    SceneKey key;
    // Equal to left when the key must not move the bowl; the test then also expects no new picture
    // and no walking flag.
    int after;
};

class BowlKeys : public testing::TestWithParam<BowlKey> {};

TEST_P(BowlKeys, SlideTheBowlTwoPixelsUntilJustShortOfTheEdges)
{
    const BowlKey k = GetParam();
    PetWorld w; // screen 1920 wide, bowl 100 wide
    PetInteraction interaction(w.context);
    w.ui.left = k.left;
    interaction.keyPressed(k.key);
    EXPECT_EQ(w.ui.bowlLeft(), k.after);
    const bool moved = k.after != k.left;
    EXPECT_EQ(w.ui.bowlPictures.size(), moved ? 1u : 0u);
    EXPECT_EQ(w.context.settings.bowlWalking, moved ? 1 : 0);
}

// A step is taken only if the bowl stays strictly inside the screen. On the left, 3 - 2 = 1 is
// fine but 2 - 2 = 0 is not, so 2 stays. On the right the limit is 1920 - 100 = 1820: 1817 + 2 =
// 1819 fits, while 1818 + 2 would touch it.
INSTANTIATE_TEST_SUITE_P(Edges, BowlKeys,
                         testing::Values(BowlKey{500, SceneKey::Left, 498}, BowlKey{500, SceneKey::Right, 502},
                                         BowlKey{3, SceneKey::Left, 1}, BowlKey{2, SceneKey::Left, 2},
                                         BowlKey{1, SceneKey::Left, 1}, BowlKey{1817, SceneKey::Right, 1819},
                                         BowlKey{1818, SceneKey::Right, 1818}, BowlKey{500, SceneKey::Up, 500}));

TEST(PetInteraction, HeldArrowWalksTheBowlAndReleaseRestsIt)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    w.ui.left = 100;
    for (int i = 0; i < 10; ++i)
        interaction.keyPressed(SceneKey::Left);
    EXPECT_EQ(w.ui.bowlLeft(), 80);
    interaction.keyReleased(SceneKey::Left);
    // Ten steps of 2 bring 100 down to 80 but set the Walking picture once, at the first step; the
    // release adds Resting.
    EXPECT_EQ(w.ui.bowlPictures,
              (std::vector<PetUi::BowlPicture>{PetUi::BowlPicture::Walking, PetUi::BowlPicture::Resting}));
    EXPECT_EQ(w.context.settings.bowlWalking, 0);
}

} // namespace

namespace {

TEST(PetInteraction, DraggingAPetThatIsInAPunishmentFlightEndsTheFlight)
{
    PetWorld w;
    PetInteraction interaction(w.context);
    Pet &pet = w.addPet(800, 600, ActionKind::Fall, 1);
    FlightWatch flight(w, 1);
    ASSERT_TRUE(flight.underWay());
    // Written directly, which leaves out the press worker and its draws.
    pet.buttonHeld = 1; // the press was accepted just before the flight began
    interaction.mouseMoved(900, 500, pet.objectId);
    EXPECT_EQ(pet.action, ActionKind::Dragged);
    EXPECT_TRUE(flight.over());
    interaction.objectLeftReleased(pet.objectId);
    // The tick must begin an ordinary fall, and the flight is asked about again because the tick
    // must not revive it.
    BehaviourTick(w.context);
    EXPECT_EQ(pet.action, ActionKind::Fall);
    EXPECT_TRUE(flight.over());
}

} // namespace
