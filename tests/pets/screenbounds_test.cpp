#include "pets/screenbounds.h"

#include "../support/petfakes/petfixture.h"

#include <gtest/gtest.h>

namespace {

// The fake scene draws every pet 90 x 100. The world starts 1920 x 1080 with its ground at 1040.
struct Case {
    const char *name;
    int width, height, horizon; // the new screen
    int x, y;                   // the pet before
    int wantX, wantY;           // and after
};

class BringPetsOntoScreen_ : public testing::TestWithParam<Case> {};

TEST_P(BringPetsOntoScreen_, PutsThePetWhereTheNewScreenWantsIt)
{
    const Case c = GetParam();
    PetWorld w;
    Pet &pet = w.addPet(c.x, c.y, ActionKind::Idle, 1);
    const int oldGround = w.context.screen.horizonY;
    w.context.screen.screenWidth = c.width;
    w.context.screen.screenHeight = c.height;
    w.context.screen.horizonY = c.horizon;
    BringPetsOntoScreen(w.context, oldGround);
    EXPECT_EQ(pet.x, c.wantX);
    EXPECT_EQ(pet.y, c.wantY);
    // The scene shows the pet where the pet is.
    EXPECT_EQ(w.scene.x(pet.objectId), c.wantX);
    EXPECT_EQ(w.scene.y(pet.objectId), c.wantY);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BringPetsOntoScreen_,
    testing::Values(
        // Standing on the old ground (bottom at 1040, or within 2 pixels of it): onto the new ground.
        Case{"StandingOnASmallerScreen", 1280, 800, 760, 600, 940, 600, 660},
        Case{"StandingOnALargerScreen", 2560, 1440, 1400, 600, 940, 600, 1300},
        Case{"NearlyStanding", 1280, 800, 760, 600, 938, 600, 660},
        // Right of the new width: just inside the right edge.
        Case{"PastTheRightEdge", 1280, 800, 760, 1800, 940, 1190, 660},
        // In the air and inside: stays where it is, to fall as before.
        Case{"InTheAirInside", 1280, 800, 760, 300, 200, 300, 200},
        // In the air below the new ground (not standing): just above it.
        Case{"InTheAirBelowTheNewGround", 1280, 800, 760, 300, 900, 300, 660},
        // Climbing high on the old right edge: on the new right edge, at the same height.
        Case{"ClimbingTheRightEdge", 1280, 800, 760, 1830, 400, 1190, 400}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BringPetsOntoScreen, MovesEveryPet)
{
    PetWorld w;
    Pet &main = w.addPet(100, 940, ActionKind::Idle, 1);
    Pet &clone = w.addPet(1700, 940, ActionKind::Idle, 1);
    w.context.screen.screenWidth = 1024;
    w.context.screen.screenHeight = 768;
    w.context.screen.horizonY = 728;
    BringPetsOntoScreen(w.context, 1040);
    EXPECT_EQ(main.x, 100);
    EXPECT_EQ(main.y, 628);
    EXPECT_EQ(clone.x, 934);
    EXPECT_EQ(clone.y, 628);
}

} // namespace
