/*
 * Checks how pets are created, looked up, given actions and removed, in a fake world whose scene,
 * sounds and cursor record what they receive. A test scripts random draws with push, calls the
 * pets code, then compares the ranges asked for, the pet's fields and its scene object. Draws are
 * handed out in the order they were pushed, so adding, dropping or reordering a draw in the pets
 * code shifts the later values. Pets are numbered from 1, the main pet first and its clones after
 * it. The last tests follow a punishment flight, which holds the pointer and must give it back
 * when it is cut short.
 */
#include "behaviour/clones.h"
#include "pets/pets.h"

#include "../support/petfakes/petfixture.h"
#include "behaviour/behaviour.h"
#include "../support/petfakes/flightwatch.h"

#include <gtest/gtest.h>

namespace {

// Each creation takes two draws, first the x and then the sound number, so the pairs are pushed in
// that order. The second pet draws 400 and 3: it appears at x 400 and plays Create3.
TEST(CreatePet, SixPetsInLayersOneToSixEachFallingFromItsOwnPlaceAtTheTop)
{
    PetWorld w;
    w.context.config->WriteAttribute("饱食", "64");
    w.context.config->WriteAttribute("心情", "33");
    // A slider at 12 must give a scale of 1200 on both axes.
    w.context.sizeSlider = 12;
    const int xs[] = {0, 400, 1830, 5, 999, 1234};
    const int sounds[] = {1, 3, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) {
        w.random->push({xs[i], sounds[i]});
        CreatePet(w.context);
    }
    // The range ends at the screen width less the pet's width, 1920 - 90 = 1830, so the third pet,
    // drawn at 1830, touches the right edge and is still whole.
    EXPECT_EQ(w.random->ranges[0], std::make_pair(0, 1920 - 90));
    ASSERT_EQ(w.context.pets.count(), 6);
    for (int i = 1; i <= 6; ++i) {
        const Pet &pet = w.context.pets.at(i);
        const RecordingScene::Object o = w.scene.object(pet.objectId);
        SCOPED_TRACE(i);
        EXPECT_EQ(o.layer, i);
        EXPECT_EQ(o.x, xs[i - 1]);
        EXPECT_EQ(o.y, 0);
        EXPECT_TRUE(o.visible);
        EXPECT_TRUE(o.rotation);
        EXPECT_EQ(o.scaleX, 1200);
        EXPECT_EQ(o.scaleY, 1200);
        EXPECT_EQ(o.picture, PetWorld::name(CharacterImageSet::Fly));
        EXPECT_EQ(o.plays, 1);
        EXPECT_EQ(pet.x, xs[i - 1]);
        EXPECT_EQ(pet.scale, 1200);
        EXPECT_EQ(pet.width, 90); // measured from the scene
        EXPECT_EQ(pet.height, 100);
        EXPECT_EQ(pet.action, ActionKind::Fall);
        EXPECT_EQ(pet.busy, 1);
        EXPECT_EQ(pet.speed, 2);
        // Only the first pet takes satiety and mood from the configuration; the five clones start
        // at 0.
        EXPECT_EQ(pet.satiety, i == 1 ? 64 : 0);
        EXPECT_EQ(pet.mood, i == 1 ? 33 : 0);
        EXPECT_EQ(FindPetByObject(w.context, pet.objectId), i);
    }
    EXPECT_EQ(w.sounds.all(), (std::vector<PetSound>{PetSound::Create1, PetSound::Create3, PetSound::Create2,
                                                     PetSound::Create2, PetSound::Create1, PetSound::Create3}));
}

// The marker is a real scene object but no pet, so the lookup must compare with the pets' own ids
// and not merely ask whether the object exists.
TEST(FindPetByObject, IdsOfOtherObjectsGiveMinusOne)
{
    PetWorld w;
    w.addPet(10, 10);
    const int marker = w.scene.createObject(0, 0, false);
    EXPECT_EQ(FindPetByObject(w.context, marker), -1);
    EXPECT_EQ(FindPetByObject(w.context, 0), -1);
}

// With one pet there is nothing to take away, so the scene is not redrawn, yet the click still
// sounds.
TEST(RemoveClones, WithoutClonesOnlyClicks)
{
    PetWorld w;
    Pet &pet = w.addPet(10, 10);
    RemoveClones(w.context);
    EXPECT_EQ(w.sounds.all().back(), PetSound::Click);
    EXPECT_EQ(w.context.pets.count(), 1);
    EXPECT_EQ(w.scene.redraws(), 0);
    EXPECT_TRUE(w.scene.object(pet.objectId).alive);
}

TEST(RemoveClones, KeepsTheMainPetAsItIsAndLiving)
{
    PetWorld w;
    Pet &main = w.addPet(300, 940, ActionKind::Sit, 1);
    // Far longer than the test takes, so the behaviour started below has no cause to end the sit
    // before the checks.
    main.durationMs = 1000000;
    main.satiety = 44;
    main.mood = 55;
    std::vector<int> clones;
    // The object ids are kept by value, because the clones are gone from the pets by the time the
    // scene is asked about them.
    for (int i = 0; i < 3; ++i)
        clones.push_back(w.addPet(100 * i, 0).objectId);
    StartBehaviour(w.context);
    RemoveClones(w.context);
    EXPECT_TRUE(w.context.settings.behaviourRunning) << "the pet left goes on living";

    EXPECT_EQ(w.context.pets.count(), 1);
    for (int id : clones)
        EXPECT_FALSE(w.scene.object(id).alive);
    // One redraw serves all three clones together.
    EXPECT_EQ(w.scene.redraws(), 1);
    EXPECT_EQ(w.sounds.all().back(), PetSound::Click);
    EXPECT_EQ(main.action, ActionKind::Sit);
    EXPECT_EQ(main.x, 300);
    EXPECT_EQ(main.y, 940);
    EXPECT_EQ(main.satiety, 44);
    EXPECT_EQ(main.mood, 55);

    // Number and layer 2 are free again, so the next clone takes them instead of going on at 5.
    Pet &next = w.addPet(50, 0);
    EXPECT_EQ(FindPetByObject(w.context, next.objectId), 2);
    EXPECT_EQ(w.scene.object(next.objectId).layer, 2);
}

struct ActionPicture {
    ActionKind code;
    CharacterImageSet::Entry picture;
};

class SetPetActionPictures : public testing::TestWithParam<ActionPicture> {};

// The three zeros after the action are the flip, whether to apply it, and whether to keep the
// playback. With the second at 0 the flip of 1 set beforehand must survive; with the third at 0
// the animation is started once more.
TEST_P(SetPetActionPictures, PutsTheActionsPictureAndRestartsIt)
{
    PetWorld w;
    Pet &pet = w.addPet(10, 10, ActionKind::Idle, 0);
    const int playsBefore = w.scene.object(pet.objectId).plays;
    w.scene.setFlip(pet.objectId, 1);
    SetPetAction(w.context, 1, GetParam().code, 0, 0, 0);
    EXPECT_EQ(pet.action, GetParam().code);
    EXPECT_EQ(pet.busy, 1);
    EXPECT_EQ(w.picture(pet), PetWorld::name(GetParam().picture));
    EXPECT_EQ(w.scene.object(pet.objectId).plays, playsBefore + 1);
    EXPECT_EQ(w.scene.object(pet.objectId).flip, 1); // kept
}

// WalkLeft shares its picture with WalkRight, and ClimbLeft with ClimbRight, so only the flip can
// show the direction. The rows are written by hand: a new action is covered once it has its own.
INSTANTIATE_TEST_SUITE_P(
    EveryAction, SetPetActionPictures,
    testing::Values(ActionPicture{ActionKind::WalkLeft, CharacterImageSet::WalkRight},
                    ActionPicture{ActionKind::WalkRight, CharacterImageSet::WalkRight},
                    ActionPicture{ActionKind::Idle, CharacterImageSet::Idle},
                    ActionPicture{ActionKind::Dance, CharacterImageSet::Dance},
                    ActionPicture{ActionKind::Eat, CharacterImageSet::Eat},
                    ActionPicture{ActionKind::Sleep, CharacterImageSet::Sleep},
                    ActionPicture{ActionKind::Dragged, CharacterImageSet::Dragged},
                    ActionPicture{ActionKind::PunishFlight, CharacterImageSet::Fly},
                    ActionPicture{ActionKind::Fall, CharacterImageSet::Fly},
                    ActionPicture{ActionKind::FlyUp, CharacterImageSet::Fly},
                    ActionPicture{ActionKind::Sit, CharacterImageSet::Sit},
                    ActionPicture{ActionKind::ClimbRight, CharacterImageSet::ClimbRight},
                    ActionPicture{ActionKind::ClimbLeft, CharacterImageSet::ClimbRight},
                    ActionPicture{ActionKind::Dig, CharacterImageSet::Dig}));

// Applying a flip of 0 turns the pet upright, which is not the same as leaving the flip alone.
TEST(SetPetAction, KeptPlaybackAndAppliedFlip)
{
    PetWorld w;
    Pet &pet = w.addPet(10, 10, ActionKind::Idle, 0);
    const int plays = w.scene.object(pet.objectId).plays;
    SetPetAction(w.context, 1, ActionKind::Eat, 0, 0, 1);
    EXPECT_EQ(w.scene.object(pet.objectId).plays, plays);
    SetPetAction(w.context, 1, ActionKind::WalkLeft, 1, 1, 0);
    EXPECT_EQ(w.scene.object(pet.objectId).flip, 1);
    SetPetAction(w.context, 1, ActionKind::WalkRight, 0, 1, 0);
    EXPECT_EQ(w.scene.object(pet.objectId).flip, 0);
}

TEST(ChooseNextAction, IdlesMirroredAfterWalkingLeftAndUprightAfterWalkingRight)
{
    PetWorld w;
    Pet &pet = w.addPet(800, 940, ActionKind::Idle, 0);
    // Two choices use up four draws: 5 walks left to 600, then 1 idles for 9000 ms. Idling sets no
    // flip of its own, so the pet keeps facing the way it walked.
    w.random->push({5, 600, 1, 9000});
    ChooseNextAction(w.context, 1);
    pet.busy = 0;
    ChooseNextAction(w.context, 1);
    EXPECT_EQ(pet.action, ActionKind::Idle);
    EXPECT_EQ(w.scene.object(pet.objectId).flip, 1);
    // No step moves the pet between the choices, so it is still at x 800 and the target 900 lies
    // in the range for walking right, 800 to 1830.
    w.random->push({7, 900, 2, 9000});
    ChooseNextAction(w.context, 1);
    ChooseNextAction(w.context, 1);
    EXPECT_EQ(w.scene.object(pet.objectId).flip, 0);
}

// r -> action, flip afterwards (the pet starts mirrored), the range of the set-up draw, the field it fills.
struct Choice {
    int r;
    ActionKind action;
    int flip;
    std::pair<int, int> range;
    char field; // 'd' durationMs, 'x' targetX, 'y' targetY
};

class ChooseNextActionTable : public testing::TestWithParam<Choice> {};

TEST_P(ChooseNextActionTable, SetsTheActionAndItsDurationOrTarget)
{
    const Choice c = GetParam();
    PetWorld w;
    Pet &pet = w.addPet(800, 940, ActionKind::Idle, 0);
    // Starting mirrored shows which actions turn the pet upright: WalkRight and ClimbRight end at
    // 0, the others still at 1.
    w.scene.setFlip(pet.objectId, 1);
    const size_t before = w.random->ranges.size();
    w.random->push({c.r, 777});
    ChooseNextAction(w.context, 1);
    // An assertion that stops the test, as the next lines index both ranges.
    ASSERT_EQ(w.random->ranges.size(), before + 2);
    EXPECT_EQ(w.random->ranges[before], std::make_pair(1, 18));
    EXPECT_EQ(w.random->ranges[before + 1], c.range);
    EXPECT_EQ(pet.action, c.action);
    EXPECT_EQ(w.scene.object(pet.objectId).flip, c.flip);
    // The scripted 777 comes out limited to the range asked for: a duration from 9000 up becomes
    // 9000, a target in 0 to 800 stays 777, and one in 800 to 1830 becomes 800.
    const int expected = std::clamp(777, c.range.first, c.range.second);
    EXPECT_EQ(c.field == 'd' ? pet.durationMs.load() : c.field == 'x' ? pet.targetX.load() : pet.targetY.load(), expected);
}

// FlyUp and ClimbLeft own one of the 18 numbers and the other actions two, so those come up twice
// as often. The target ranges start from the pet's place at 800, 940: left 0 to 800, right 800 to
// 1920 - 90 = 1830, up 0 to 940.
INSTANTIATE_TEST_SUITE_P(
    AllDraws, ChooseNextActionTable,
    testing::Values(Choice{1, ActionKind::Idle, 1, {9000, 46000}, 'd'},
                    Choice{2, ActionKind::Idle, 1, {9000, 46000}, 'd'},
                    Choice{3, ActionKind::Dance, 1, {9000, 46000}, 'd'},
                    Choice{4, ActionKind::Dance, 1, {9000, 46000}, 'd'},
                    Choice{5, ActionKind::WalkLeft, 1, {0, 800}, 'x'},
                    Choice{6, ActionKind::WalkLeft, 1, {0, 800}, 'x'},
                    Choice{7, ActionKind::WalkRight, 0, {800, 1830}, 'x'},
                    Choice{8, ActionKind::WalkRight, 0, {800, 1830}, 'x'},
                    Choice{9, ActionKind::Sleep, 1, {9000, 43000}, 'd'},
                    Choice{10, ActionKind::Sleep, 1, {9000, 43000}, 'd'},
                    Choice{11, ActionKind::FlyUp, 1, {0, 940}, 'y'},
                    Choice{12, ActionKind::Sit, 1, {10000, 52000}, 'd'},
                    Choice{13, ActionKind::Sit, 1, {10000, 52000}, 'd'},
                    Choice{14, ActionKind::Dig, 1, {10000, 42000}, 'd'},
                    Choice{15, ActionKind::Dig, 1, {10000, 42000}, 'd'},
                    Choice{16, ActionKind::ClimbRight, 0, {0, 940}, 'y'},
                    Choice{17, ActionKind::ClimbRight, 0, {0, 940}, 'y'},
                    Choice{18, ActionKind::ClimbLeft, 1, {0, 940}, 'y'}));

} // namespace

namespace {

// Whoever changes the action of a pet in a punishment flight ends the flight: otherwise the pointer
// stays grabbed on a 1 x 1 rectangle and the user can click nothing.
TEST(SetPetAction, AnyOtherActionEndsAFlightUnderWayAndTheNextTicksNeverGrabAgain)
{
    // Each action gets a new world, so a hold left over from one cannot affect the next.
    for (ActionKind code : {ActionKind::Eat, ActionKind::Dragged, ActionKind::Fall, ActionKind::Sit,
                            ActionKind::WalkLeft, ActionKind::ClimbRight}) {
        PetWorld w;
        Pet &pet = w.addPet(800, 600, ActionKind::Fall, 1);
        pet.durationMs = 1000000;
        pet.targetX = 0;
        pet.targetY = 0;
        FlightWatch flight(w, 1);
        ASSERT_TRUE(flight.underWay());
        SetPetAction(w.context, 1, code, 0, 0, 0);
        EXPECT_TRUE(flight.over()) << code;
        EXPECT_EQ(pet.action, code);
        // Counted after the change, so the release is already included; the late step may add
        // neither a new hold nor another release.
        const size_t calls = flight.cursor.all().size();
        FlightStep(w.context, pet); // a tick that read the action before the change
        EXPECT_EQ(flight.cursor.all().size(), calls) << code;
    }
}

// Setting the flight's own action again is no change, so it must not free the pointer while the
// pet still flees.
TEST(SetPetAction, TheFlightItselfKeepsItsHold)
{
    PetWorld w;
    w.addPet(800, 600, ActionKind::Fall, 1);
    FlightWatch flight(w, 1);
    SetPetAction(w.context, 1, ActionKind::PunishFlight, 0, 0, 0);
    EXPECT_TRUE(flight.underWay());
}

// The flying pet is number 2, a clone, and is removed while it holds the pointer. Neither the hold
// nor the marker may outlive it, since the main pet left behind has no flight whose end would
// clear them.
TEST(RemoveClones, ACloneInFlightGivesThePointerBack)
{
    PetWorld w;
    Pet &main = w.addPet(300, 940, ActionKind::Sit, 1);
    main.durationMs = 1000000;
    w.addPet(800, 600, ActionKind::Fall, 1);
    FlightWatch flight(w, 2);
    ASSERT_TRUE(flight.underWay());
    RemoveClones(w.context);
    EXPECT_EQ(w.context.pets.count(), 1);
    EXPECT_FALSE(flight.pointerHeld());
    EXPECT_FALSE(flight.markerShown());
    EXPECT_EQ(main.action, ActionKind::Sit);
}

// The flight's end leaves its pet falling, while the sitting pet must be passed over and not reset
// with it.
TEST(EndFlights, AtExitEveryFlightIsOverAndOtherPetsKeepTheirAction)
{
    PetWorld w;
    Pet &sitting = w.addPet(300, 940, ActionKind::Sit, 1);
    Pet &flying = w.addPet(800, 600, ActionKind::Fall, 1);
    FlightWatch flight(w, 2);
    EndFlights(w.context, 1);
    EXPECT_TRUE(flight.over());
    EXPECT_EQ(flying.action, ActionKind::Fall);
    EXPECT_EQ(sitting.action, ActionKind::Sit);
}

} // namespace
