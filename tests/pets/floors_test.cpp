#include "pets/floors.h"
#include "pets/screenbounds.h"

#include "../support/petfakes/petfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Desktops in the scene's coordinates: the primary monitor (first) from (0, 0), 1920 x 1080, the
// ground 40 above its bottom unless a layout says otherwise.
struct Layout {
    const char *name;
    std::vector<FloorMonitor> monitors;
    int horizonOffset = 40;
    Floors floors() const { return Floors::of(monitors.data(), static_cast<int>(monitors.size()), horizonOffset); }
};

FloorMonitor Plain(int left, int top, int width, int height, double scale = 1)
{
    const FloorRect area{left, top, width, height};
    return {area, area, scale};
}

FloorMonitor WithBottomPanel(int left, int top, int width, int height, int panel)
{
    return {{left, top, width, height}, {left, top, width, height - panel}, 1};
}

const Layout TopAligned{"TopAligned", {Plain(0, 0, 1920, 1080), Plain(1920, 0, 1280, 720)}};
const Layout BottomAligned{"BottomAligned", {Plain(0, 0, 1920, 1080), Plain(1920, 360, 1280, 720)}};
const Layout LowerNeighbour{"LowerNeighbour", {Plain(0, 0, 1920, 1080), Plain(1920, 400, 1280, 720)}};
const Layout Stacked{"Stacked", {Plain(0, 0, 1920, 1080), Plain(0, 1080, 1920, 1080)}};
const Layout LShape{"LShape", {Plain(0, 0, 1920, 1080), Plain(1920, 0, 1920, 1080), Plain(0, 1080, 1920, 1080)}};
// A monitor of scale factor 2 to the left: 2560 x 1440 device pixels, 1280 x 720 logical ones.
const Layout ScaledOnTheLeft{"ScaledOnTheLeft", {Plain(0, 0, 1920, 1080), Plain(-1280, 0, 1280, 720, 2)}};
// The primary's bottom panel is 40 high; the neighbour has none.
const Layout PanelOnPrimary{"PanelOnPrimary", {WithBottomPanel(0, 0, 1920, 1080, 40), Plain(1920, 0, 1280, 720)}, 40};
// The ground is raised 20 above the primary's panel: the neighbour's ground too, above its own panel.
const Layout RaisedGround{"RaisedGround", {WithBottomPanel(0, 0, 1920, 1080, 40), WithBottomPanel(1920, 0, 1280, 720, 30)}, 60};
const Layout OneMonitor{"OneMonitor", {Plain(0, 0, 1920, 1080)}};

// Every pet is 90 x 100.
struct Case {
    const char *name;
    const Layout *layout;
    int x, y;             // the pet
    int monitor, ground;  // its monitor and the ground under it
    int leftWall, rightLimit;
    bool inGap;
    FloorPoint nearest;   // where it would be brought
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.layout->name << "/" << c.name;
}

class FloorsTest : public testing::TestWithParam<Case> {};

TEST_P(FloorsTest, AnswersForAPet)
{
    const Case &c = GetParam();
    const Floors floors = c.layout->floors();
    const FloorRect pet{c.x, c.y, 90, 100};
    EXPECT_EQ(floors.monitorOf(pet), c.monitor);
    EXPECT_EQ(floors.groundUnder(pet), c.ground);
    EXPECT_EQ(floors.leftWall(pet), c.leftWall);
    EXPECT_EQ(floors.rightLimit(pet), c.rightLimit);
    EXPECT_EQ(floors.inGap(pet), c.inGap);
    EXPECT_EQ(floors.nearestPlace(pet), c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FloorsTest,
    testing::Values(
        // The neighbour does not reach down to the primary's floor: a wall there. From the neighbour's
        // higher floor the primary continues, so the way left is open.
        Case{"StandingOnPrimary", &TopAligned, 1700, 940, 0, 1040, 0, 1830, false, {1700, 940}},
        Case{"StandingOnNeighbour", &TopAligned, 2000, 580, 1, 680, 0, 3110, false, {2000, 580}},
        Case{"FeetAcrossTheEdge", &TopAligned, 1880, 580, 1, 680, 0, 3110, false, {1920, 580}},
        // Below the shorter neighbour: nearer to the primary's right edge than to the neighbour's floor.
        Case{"BelowTheNeighbour", &TopAligned, 2000, 800, 0, 1040, 0, 1830, true, {1830, 800}},
        Case{"HighOnPrimary", &TopAligned, 1700, 100, 0, 1040, 0, 3110, false, {1700, 100}},
        // Bottoms in line: one floor across both.
        Case{"StandingOnPrimary", &BottomAligned, 1700, 940, 0, 1040, 0, 3110, false, {1700, 940}},
        Case{"StandingOnNeighbour", &BottomAligned, 3000, 940, 1, 1040, 0, 3110, false, {3000, 940}},
        Case{"AboveTheNeighbour", &BottomAligned, 2500, 100, 1, 1040, 0, 3110, true, {2500, 360}},
        // The neighbour's floor lies 40 lower.
        Case{"StandingOnPrimary", &LowerNeighbour, 1700, 940, 0, 1040, 0, 3110, false, {1700, 940}},
        Case{"JustOverTheEdge", &LowerNeighbour, 1880, 940, 1, 1080, 0, 3110, false, {1920, 940}},
        // Back from there the primary reaches down far enough, but its floor is higher: a wall.
        Case{"StandingOnNeighbour", &LowerNeighbour, 2500, 980, 1, 1080, 1920, 3110, false, {2500, 980}},
        // One above the other: each has its own floor, walls on both sides.
        Case{"StandingOnPrimary", &Stacked, 500, 940, 0, 1040, 0, 1830, false, {500, 940}},
        Case{"StandingBelow", &Stacked, 500, 2020, 1, 2120, 0, 1830, false, {500, 2020}},
        Case{"FallingOverTheBorder", &Stacked, 500, 1050, 1, 2120, 0, 1830, false, {500, 1080}},
        // Three monitors in an L: the corner at the bottom right is empty.
        Case{"StandingOnPrimary", &LShape, 1000, 940, 0, 1040, 0, 3750, false, {1000, 940}},
        Case{"StandingBelow", &LShape, 1000, 2020, 2, 2120, 0, 1830, false, {1000, 2020}},
        Case{"IntoTheEmptyCorner", &LShape, 1900, 1050, 1, 1040, 1920, 3750, true, {1830, 1080}},
        Case{"DeepInTheEmptyCorner", &LShape, 2000, 1900, 2, 2120, 0, 1830, true, {1830, 1900}},
        // Scale factors change nothing in logical pixels: a pet is as large on both.
        Case{"StandingOnTheScaledOne", &ScaledOnTheLeft, -500, 580, 1, 680, -1280, 1830, false, {-500, 580}},
        Case{"StandingOnPrimary", &ScaledOnTheLeft, 100, 940, 0, 1040, 0, 1830, false, {100, 940}},
        // Panels: the offset counts the primary's in, the neighbour's ground sits on its own.
        Case{"StandingOnNeighbour", &PanelOnPrimary, 2000, 620, 1, 720, 0, 3110, false, {2000, 620}},
        Case{"StandingOnNeighbour", &RaisedGround, 2000, 570, 1, 670, 0, 3110, false, {2000, 570}},
        Case{"StandingOnPrimary", &RaisedGround, 500, 920, 0, 1020, 0, 1830, false, {500, 920}},
        // One monitor: today's screen. Nothing outside it counts as a gap.
        Case{"Standing", &OneMonitor, 100, 940, 0, 1040, 0, 1830, false, {100, 940}},
        Case{"PastTheRightEdge", &OneMonitor, 2500, 500, 0, 1040, 0, 1830, false, {1830, 500}}),
    [](const auto &info) { return std::string(info.param.layout->name) + info.param.name; });

TEST(Floors, EachMonitorsGroundAndTheBoxAroundThem)
{
    const Floors floors = LShape.floors();
    ASSERT_EQ(floors.count(), 3);
    EXPECT_TRUE(floors.several());
    EXPECT_EQ(floors.ground(0), 1040);
    EXPECT_EQ(floors.ground(1), 1040);
    EXPECT_EQ(floors.ground(2), 2120);
    EXPECT_EQ(floors.bounds(), (FloorRect{0, 0, 3840, 2160}));
    EXPECT_EQ(floors.monitorAt(3839, 1079), 1);
    EXPECT_EQ(floors.monitorAt(3000, 1500), -1);
    EXPECT_EQ(ScaledOnTheLeft.floors().bounds(), (FloorRect{-1280, 0, 3200, 1080}));
    EXPECT_EQ(ScaledOnTheLeft.floors().monitor(1).scale, 2);
}

TEST(Floors, OneOrNoMonitorStoredIsThePrimaryScreen)
{
    PetWorld w;
    EXPECT_FALSE(CurrentFloors(w.context).several());
    SetFloors(w.context, TopAligned.floors());
    EXPECT_EQ(CurrentFloors(w.context).count(), 2);
    EXPECT_EQ(CurrentFloors(w.context).ground(1), 680);
    // The neighbour unplugged: the world is the screen the context holds, whatever its size now.
    w.context.screen.screenWidth = 1280;
    w.context.screen.horizonY = 760;
    SetFloors(w.context, OneMonitor.floors());
    const Floors now = CurrentFloors(w.context);
    ASSERT_EQ(now.count(), 1);
    EXPECT_EQ(now.monitor(0).area.width, 1280);
    EXPECT_EQ(now.ground(0), 760);
}

// The monitors change under the pets: where each pet goes. The fake scene draws every pet 90 x 100.
struct Change {
    const char *name;
    const Layout *before, *after;
    int x, y, wantX, wantY;
};

void PrintTo(const Change &c, std::ostream *out)
{
    *out << c.name;
}

class BringPetsOntoFloors_ : public testing::TestWithParam<Change> {};

TEST_P(BringPetsOntoFloors_, PutsThePetOnAMonitorThatIsThere)
{
    const Change &c = GetParam();
    PetWorld w;
    Pet &pet = w.addPet(c.x, c.y, ActionKind::Idle, 1);
    const Floors before = c.before->floors();
    SetFloors(w.context, c.after->floors());
    BringPetsOntoFloors(w.context, before);
    EXPECT_EQ(pet.x, c.wantX);
    EXPECT_EQ(pet.y, c.wantY);
    EXPECT_EQ(w.scene.x(pet.objectId), c.wantX);
    EXPECT_EQ(w.scene.y(pet.objectId), c.wantY);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, BringPetsOntoFloors_,
    testing::Values(
        // Unplugged while the pet stood on it: on the primary's ground, inside its right edge.
        Change{"NeighbourUnplugged", &TopAligned, &OneMonitor, 2500, 580, 1830, 940},
        Change{"CornerMonitorUnplugged", &LShape, &TopAligned, 1000, 2020, 1000, 940},
        // The neighbour stays where it was: its pets stay too.
        Change{"PrimaryPanelGrew", &TopAligned, &PanelOnPrimary, 2500, 580, 2500, 620},
        Change{"InTheAirOnTheNeighbour", &TopAligned, &PanelOnPrimary, 2500, 100, 2500, 100},
        // A monitor plugged in: a pet on the primary stays where it is.
        Change{"NeighbourPluggedIn", &OneMonitor, &LowerNeighbour, 1700, 940, 1700, 940}),
    [](const auto &info) { return std::string(info.param.name); });

// A pet walking towards the far end of a monitor that is unplugged stops at the primary one's wall.
TEST(BringPetsOntoFloors, AWalkUnderWayEndsAtTheNewWall)
{
    PetWorld w;
    Pet &pet = w.addPet(2500, 580, ActionKind::WalkRight, 1);
    pet.targetX = 3000;
    SetFloors(w.context, OneMonitor.floors());
    BringPetsOntoFloors(w.context, TopAligned.floors());
    EXPECT_EQ(pet.x, 1830);
    EXPECT_EQ(pet.targetX, 1830);
}

} // namespace
