#include "pets/motion.h"

#include "../support/petfakes/petfixture.h"
#include "../support/petfakes/recordingcursor.h"

#include <gtest/gtest.h>

namespace {

struct Heading {
    int px, py, tx, ty, degrees;
};

class HeadingAngleTable : public testing::TestWithParam<Heading> {};

TEST_P(HeadingAngleTable, GivesTheProgramsIntegerHeading)
{
    const Heading h = GetParam();
    EXPECT_EQ(HeadingAngle(h.px, h.py, h.tx, h.ty), h.degrees);
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, HeadingAngleTable,
    testing::Values(Heading{100, 100, 130, 80, 56},   // the worked example: up and to the right
                    Heading{100, 100, 70, 80, -56},   // up and to the left
                    Heading{100, 100, 130, 120, 124}, // down and to the right: 180 - a
                    Heading{100, 100, 70, 120, 236},  // down and to the left: a + 180
                    Heading{100, 100, 100, 300, 0},   // straight below is 0, not 180
                    Heading{100, 100, 100, 10, 0}, Heading{100, 100, 300, 100, 0}, Heading{100, 100, 0, 100, 0},
                    Heading{100, 100, 100, 100, 0}, Heading{500, 600, 620, 400, 30}));

struct Fall {
    int y;
    int afterY;
    bool stands;
};

class FallingStepTable : public testing::TestWithParam<Fall> {};

TEST_P(FallingStepTable, MovesTowardsTheGroundAndStandsWithin2Pixels)
{
    PetWorld w; // ground at 1040, pets 100 high
    Pet &pet = w.addPet(10, GetParam().y);
    EXPECT_EQ(FallingStep(w.context, pet), GetParam().stands);
    EXPECT_EQ(pet.y, GetParam().afterY);
    EXPECT_EQ(w.scene.object(pet.objectId).y, GetParam().afterY);
}

INSTANTIATE_TEST_SUITE_P(AroundTheGround, FallingStepTable,
                         testing::Values(Fall{0, 2, false}, Fall{935, 937, false}, Fall{936, 938, true},
                                         Fall{938, 940, true}, Fall{939, 941, true}, Fall{940, 938, true},
                                         Fall{941, 939, true}, Fall{942, 940, true}, Fall{943, 941, true},
                                         Fall{944, 942, true}, Fall{945, 943, false}, Fall{1200, 1198, false}));

// Each flight draws its target in ranges pulled back onto the 1920x1080 screen.
struct FlightDraws {
    int x, y;
    std::vector<int> draws;
    std::vector<std::pair<int, int>> ranges;
    int targetX, targetY;
};

class FlightTargets : public testing::TestWithParam<FlightDraws> {};

TEST_P(FlightTargets, DrawsAndCorrectsTheTarget)
{
    const FlightDraws f = GetParam();
    PetWorld w;
    w.context.targetMarker = w.scene.createObject(0, 0, false);
    Pet &pet = w.addPet(f.x, f.y);
    const size_t before = w.random->ranges.size();
    for (int d : f.draws)
        w.random->push({d});
    FlyToRandomTarget(w.context, 1);
    std::vector<std::pair<int, int>> ranges(w.random->ranges.begin() + static_cast<long>(before), w.random->ranges.end());
    EXPECT_EQ(ranges, f.ranges);
    EXPECT_EQ(pet.targetX, f.targetX);
    EXPECT_EQ(pet.targetY, f.targetY);
    EXPECT_EQ(pet.action, ActionKind::PunishFlight);
    EXPECT_EQ(pet.busy, 1);
    EXPECT_EQ(w.picture(pet), PetWorld::name(CharacterImageSet::Fly));
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, FlightTargets,
    testing::Values(
        FlightDraws{500, 600, {620, 400}, {{200, 700}, {300, 800}}, 620, 400},
        // near the top-left corner: negative bounds count as 0; 0 is off screen, drawn again nearer
        FlightDraws{50, 40, {0, 0, 120, 90}, {{0, 250}, {0, 240}, {40, 240}, {50, 250}}, 90, 120},
        // near the bottom-right corner: beyond the screen, drawn again behind the pet
        FlightDraws{1850, 1000, {2000, 1150, 900, 1700}, {{1550, 2050}, {700, 1200}, {800, 1000}, {1650, 1850}}, 1700,
                    900}));

TEST(ClimbRightStep, HangsOnTheRightEdgeByTheDrawnWidth)
{
    PetWorld w;
    Pet &pet = w.addPet(500, 900);
    w.scene.objectWidth = 120;
    ClimbRightStep(w.context, pet);
    EXPECT_EQ(pet.x, 1800);
    EXPECT_EQ(pet.y, 898);
    ClimbLeftStep(w.context, pet);
    EXPECT_EQ(pet.x, 0);
    EXPECT_EQ(pet.y, 896);
    EXPECT_EQ(w.scene.object(pet.objectId).x, 0);
}

TEST(ConfineCursor, SmallRectanglesHoldTheWholeScreenFrees)
{
    PetWorld w;
    RecordingCursor cursor;
    w.context.cursor = &cursor;
    ConfineCursor(w.context, 665, 530, 1, 1);
    ConfineCursor(w.context, 100, 50, 0, 0); // to the screen's far edges, less the offsets
    ConfineCursor(w.context, 0, 0, 0, 0);
    EXPECT_EQ(cursor.all(), (std::vector<std::string>{"665 530 1 1", "100 50 1720 980", "release"}));
    w.context.cursor = nullptr;
    ConfineCursor(w.context, 1, 1, 1, 1); // no confiner: nothing happens
}

} // namespace
