// Pets walking over several monitors: across an edge where the neighbour continues, down onto a lower
// floor, turning at a wall. Driven by held walks and scripted draws; the fake scene draws pets 90 x 100.
#include "pets/floors.h"

#include "../support/petfakes/petfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

FloorMonitor Plain(int left, int top, int width, int height)
{
    const FloorRect area{left, top, width, height};
    return {area, area, 1};
}

Floors Desktop(std::vector<FloorMonitor> monitors)
{
    return Floors::of(monitors.data(), static_cast<int>(monitors.size()), 40);
}

const FloorMonitor Primary = Plain(0, 0, 1920, 1080);

struct Walk {
    const char *name;
    std::vector<FloorMonitor> monitors;
    int x, y;        // where the pet stands at first
    ActionKind held; // the way it walks
    int wantX, wantBottom;
};

void PrintTo(const Walk &walk, std::ostream *out)
{
    *out << walk.name;
}

class HeldWalk : public testing::TestWithParam<Walk> {};

TEST_P(HeldWalk, EndsAtTheWallOnTheFloorItReached)
{
    const Walk &c = GetParam();
    PetWorld w;
    SetFloors(w.context, Desktop(c.monitors));
    w.context.reproducible.heldAction = static_cast<int>(c.held);
    Pet &pet = w.addPet(c.x, c.y, ActionKind::Sit, 0);
    bool fell = false;
    for (int tick = 0; tick < 5000 && pet.action != ActionKind::Idle; ++tick) {
        BehaviourTick(w.context);
        fell = fell || pet.action == ActionKind::Fall;
        // Never anywhere no monitor shows.
        ASSERT_FALSE(CurrentFloors(w.context).inGap({pet.x, pet.y, pet.width, pet.height}))
            << "tick " << tick << " at " << pet.x << "," << pet.y;
    }
    EXPECT_EQ(pet.action, ActionKind::Idle) << "still walking";
    EXPECT_EQ(pet.x, c.wantX);
    EXPECT_NEAR(pet.y + pet.height, c.wantBottom, 2);
    EXPECT_EQ(fell, c.wantBottom != c.y + 100) << "falls exactly when its floor changes";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, HeldWalk,
    testing::Values(
        // The shorter neighbour's floor is higher: walking off it, the pet falls onto the primary's.
        Walk{"OffTheHigherNeighbour", {Primary, Plain(1920, 0, 1280, 720)}, 2000, 580, ActionKind::WalkLeft, 0, 1040},
        // From the primary's floor the neighbour is a wall: it does not reach down that far.
        Walk{"IntoTheShorterNeighboursWall", {Primary, Plain(1920, 0, 1280, 720)}, 1500, 940, ActionKind::WalkRight, 1830, 1040},
        // Bottoms in line: one floor, walked across.
        Walk{"AcrossBottomsInLine", {Primary, Plain(1920, 360, 1280, 720)}, 1500, 940, ActionKind::WalkRight, 3110, 1040},
        // The neighbour reaches 40 lower: the pet steps over and falls onto its floor.
        Walk{"DownOntoTheLowerNeighbour", {Primary, Plain(1920, 400, 1280, 720)}, 1500, 940, ActionKind::WalkRight, 3110, 1080},
        // Back from there the primary does not reach down: a wall at the neighbour's left edge.
        Walk{"BackFromTheLowerNeighbour", {Primary, Plain(1920, 400, 1280, 720)}, 2500, 980, ActionKind::WalkLeft, 1920, 1080},
        // A monitor to the left of the primary, at negative places.
        Walk{"OntoTheLeftMonitor", {Primary, Plain(-1280, 0, 1280, 1080)}, 200, 940, ActionKind::WalkLeft, -1280, 1040},
        // Stacked: the lower monitor's floor has walls at both its ends.
        Walk{"OnTheLowerOfTwoStacked", {Primary, Plain(0, 1080, 1920, 1080)}, 1500, 2020, ActionKind::WalkRight, 1830, 2120}),
    [](const auto &info) { return std::string(info.param.name); });

// A drawn walk goes as far as the floors let it: the far end drawn lies at the wall.
TEST(DrawnWalk, ReachesAsFarAsTheFloorsGo)
{
    struct Case {
        const char *name;
        int x, y, choice; // choice: 5 walks left, 7 right
        int wantFarEnd;
    } cases[] = {
        {"RightFromThePrimary", 1000, 940, 7, 3110},
        {"LeftFromTheNeighbour", 2500, 940, 5, 0},
    };
    for (const Case &c : cases) {
        PetWorld w;
        SetFloors(w.context, Desktop({Primary, Plain(1920, 360, 1280, 720)}));
        Pet &pet = w.addPet(c.x, c.y, ActionKind::Idle, 0);
        w.random->push({c.choice, c.wantFarEnd});
        BehaviourTick(w.context);
        ASSERT_FALSE(w.random->ranges.empty()) << c.name;
        EXPECT_EQ(w.random->ranges.back(), (std::pair<int, int>(std::minmax(c.x, c.wantFarEnd)))) << c.name;
        EXPECT_EQ(pet.targetX, c.wantFarEnd) << c.name;
    }
}

// A pet let go where no monitor shows it (the empty corner of an L) falls from the nearest place one does.
TEST(LetGo, InTheEmptyCornerFallsOntoTheNearestMonitor)
{
    PetWorld w;
    SetFloors(w.context, Desktop({Primary, Plain(1920, 0, 1920, 1080), Plain(0, 1080, 1920, 1080)}));
    Pet &pet = w.addPet(2000, 1900, ActionKind::Fall, 1);
    for (int tick = 0; tick < 2000 && pet.busy != 0; ++tick)
        BehaviourTick(w.context);
    EXPECT_EQ(pet.x, 1830);
    EXPECT_NEAR(pet.y + pet.height, 2120, 2);
}

// A climb goes up the wall the pet would walk to, never an edge where a neighbour goes on at its height,
// and no higher than the top of that wall's monitor.
TEST(Climb, GoesUpTheWallAWalkThatWayWouldReach)
{
    struct Case {
        const char *name;
        std::vector<FloorMonitor> monitors;
        int x, y, choice; // choice: 16 climbs right, 18 left
        int wantX, wantTop;
    } cases[] = {
        {"RightOverBottomsInLine", {Primary, Plain(1920, 360, 1280, 720)}, 1000, 940, 16, 3110, 360},
        {"RightIntoTheShorterNeighboursWall", {Primary, Plain(1920, 0, 1280, 720)}, 1000, 940, 16, 1830, 0},
        {"LeftFromTheLowerNeighbour", {Primary, Plain(1920, 400, 1280, 720)}, 2500, 980, 18, 1920, 400},
        {"LeftOverBottomsInLine", {Primary, Plain(1920, 360, 1280, 720)}, 2500, 940, 18, 0, 0},
        {"RightOnOneScreen", {Primary}, 1000, 940, 16, 1830, 0},
    };
    for (const Case &c : cases) {
        PetWorld w;
        SetFloors(w.context, Desktop(c.monitors));
        Pet &pet = w.addPet(c.x, c.y, ActionKind::Idle, 0);
        w.random->push({c.choice, c.y - 300});
        BehaviourTick(w.context);
        ASSERT_FALSE(w.random->ranges.empty()) << c.name;
        EXPECT_EQ(w.random->ranges.back(), (std::pair<int, int>(c.wantTop, c.y))) << c.name;
        for (int tick = 0; tick < 100; ++tick) {
            BehaviourTick(w.context);
            ASSERT_EQ(pet.x, c.wantX) << c.name << ", tick " << tick;
        }
        EXPECT_EQ(pet.y, c.y - 202) << c.name << ": climbing";
    }
}

} // namespace
