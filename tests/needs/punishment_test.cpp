/*
 * Checks whether a press on a pet is accepted or answered with a punishment, and what that
 * punishment does. PunishPress compares the main pet's mood with a random draw, so the tests
 * script the draws and count them to show when none is made. A refusal leads to a flight or to a
 * screen shake on a worker, whose steps are read back from the fake screenshot window.
 */
#include "needs/punishment.h"

#include "../support/petfakes/petfixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

struct Press {
    int mood;
    int c;
    bool accepted;
};
class PunishPressTable : public testing::TestWithParam<Press> {};

TEST_P(PunishPressTable, RefusedWhenTheMainPetsMoodIsBelowTheDraw)
{
    const Press p = GetParam();
    PetWorld w;
    w.context.settings.punishMode = 1;
    w.context.targetMarker = w.scene.createObject(0, 0, false);
    // Only the main pet's mood is set, although the press goes to the clone with id 2.
    w.addPet(800, 600, ActionKind::Idle, 1).mood = p.mood;
    Pet &clone = w.addPet(300, 600, ActionKind::Idle, 1);
    // Pushed after both pets exist, since creating them draws as well.
    w.random->push({p.c, 2, 350, 500});
    EXPECT_EQ(PunishPress(w.context, 2), p.accepted);
    EXPECT_EQ(w.random->ranges[4], std::make_pair(1, 100)); // after the two pets' creation draws
    // A refusal sends the pressed clone, not the main pet, on its flight.
    EXPECT_EQ(clone.action, p.accepted ? ActionKind::Idle : ActionKind::PunishFlight);
    EXPECT_EQ(w.context.pets.at(1).action, ActionKind::Idle);
}

// Equality is accepted: 50 against 50 passes, 51 does not. As draws start at 1, mood 0 always
// loses, and mood 100 never does.
INSTANTIATE_TEST_SUITE_P(Moods, PunishPressTable,
                         testing::Values(Press{100, 100, true}, Press{0, 1, false}, Press{50, 50, true},
                                         Press{50, 51, false}, Press{49, 50, false}));

TEST(PunishPress, WithPunishmentOffEveryPressIsAcceptedWithoutADraw)
{
    PetWorld w;
    // Mood 0 and a flight under way would each lead to a refusal if punishment were on.
    w.addPet(800, 600, ActionKind::PunishFlight, 1).mood = 0;
    const size_t draws = w.random->ranges.size();
    EXPECT_TRUE(PunishPress(w.context, 1));
    EXPECT_EQ(w.random->ranges.size(), draws);
}

TEST(PunishPress, AFleeingPetIsRefusedWithoutADrawOrANewReaction)
{
    PetWorld w;
    w.context.settings.punishMode = 1;
    Pet &pet = w.addPet(800, 600, ActionKind::PunishFlight, 1);
    // No draw can exceed 100, so the refusal can only come from the flight.
    pet.mood = 100;
    const size_t draws = w.random->ranges.size();
    EXPECT_FALSE(PunishPress(w.context, 1));
    EXPECT_EQ(w.random->ranges.size(), draws);
    EXPECT_FALSE(w.context.screenShakeWorker.running());
}

TEST(PunishPress, ShakeRunsOnItsOwnWorkerAndLeavesTheScreenAsItWas)
{
    PetWorld w;
    w.context.settings.punishMode = 1;
    Pet &pet = w.addPet(800, 600, ActionKind::Idle, 1);
    pet.mood = 0;
    // The first 1 beats mood 0 and refuses the press; the second selects the shake, where the
    // table above uses 2 for the flight.
    w.random->push({1, 1});
    EXPECT_FALSE(PunishPress(w.context, 1));
    // The moves are recorded on the worker, so it has to finish before they are read.
    w.context.screenShakeWorker.wait();
    EXPECT_EQ(pet.action, ActionKind::Idle);
    const std::vector<std::string> pass = {"move -3 -3", "move -5 0", "move -3 3", "move 0 5",
                                           "move 3 3",   "move 5 0",  "move 3 -3", "move 0 -5"};
    std::vector<std::string> expected = {"show"};
    // Two passes of eight moves, framed by show, the return to 0 0 and hide: 19 entries.
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("move 0 0");
    expected.push_back("hide");
    EXPECT_EQ(w.ui.read(w.ui.screenshot), expected);
}

TEST(ScreenShake, TakesAbout140Ms)
{
    PetWorld w;
    const auto start = std::chrono::steady_clock::now();
    ScreenShake(w.context);
    // Only a lower bound, so a slow machine cannot fail it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));
}

} // namespace
