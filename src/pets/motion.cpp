#include "pets/motion.h"

#include "core/appcontext.h"
#include "core/cursorconfiner.h"
#include "core/pet.h"
#include "pets/floors.h"
#include "pets/pets.h"
#include "core/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int RiseSpeed = 2;
constexpr int LandingTolerance = 2;
constexpr double Pi = 3.1415926535;

void MoveObject(AppContext &context, Pet &pet)
{
    std::lock_guard lock(context.sceneLock);
    context.scene->move(pet.objectId, pet.x, pet.y);
}

// A draw of the flight: bounds before the start of the pet's monitor (left or top, 0 on the primary)
// count as that start.
int FlightDraw(AppContext &context, int a, int b, int start)
{
    return RandomBetween(context, std::max(a, start), std::max(b, start));
}

// The monitor a pet is on, whole.
FloorRect MonitorOf(AppContext &context, const Pet &pet)
{
    const Floors floors = CurrentFloors(context);
    return floors.monitor(floors.monitorOf({pet.x, pet.y, pet.width, pet.height})).area;
}

// The monitor whose wall a climbing pet hangs on: the one at the wall it set out for (targetX).
FloorRect WallMonitorOf(AppContext &context, const Pet &pet)
{
    const Floors floors = CurrentFloors(context);
    return floors.monitor(floors.monitorOf({pet.targetX, pet.y, pet.width, pet.height})).area;
}

} // namespace

void WalkLeftStep(AppContext &context, Pet &pet)
{
    pet.x -= pet.speed;
    MoveObject(context, pet);
}

void WalkRightStep(AppContext &context, Pet &pet)
{
    pet.x += pet.speed;
    MoveObject(context, pet);
}

void ClimbRightStep(AppContext &context, Pet &pet)
{
    pet.y -= pet.speed;
    const int right = WallMonitorOf(context, pet).right();
    std::lock_guard lock(context.sceneLock);
    pet.x = right - context.scene->width(pet.objectId);
    context.scene->move(pet.objectId, pet.x, pet.y);
}

void ClimbLeftStep(AppContext &context, Pet &pet)
{
    pet.x = WallMonitorOf(context, pet).left;
    pet.y -= pet.speed;
    MoveObject(context, pet);
}

bool FallingStep(AppContext &context, Pet &pet)
{
    const Floors floors = CurrentFloors(context);
    FloorRect place{pet.x, pet.y, pet.width, pet.height};
    if (floors.inGap(place)) {
        // Let go or flown where no monitor shows it: it falls from the nearest place a monitor shows.
        const FloorPoint shown = floors.nearestPlace(place);
        pet.x = shown.x;
        pet.y = shown.y;
        place = {pet.x, pet.y, pet.width, pet.height};
    }
    const int horizon = floors.groundUnder(place);
    if (pet.y + pet.height >= horizon)
        pet.y -= pet.speed;
    else
        pet.y += pet.speed;
    MoveObject(context, pet);
    return std::abs(pet.y + pet.height - horizon) <= LandingTolerance;
}

void RisingStep(AppContext &context, Pet &pet)
{
    pet.y -= RiseSpeed;
    MoveObject(context, pet);
}

void FlightStep(AppContext &context, Pet &pet)
{
    if (pet.y < pet.targetY)
        pet.y += 1;
    else if (pet.y > pet.targetY)
        pet.y -= 1;
    if (pet.x < pet.targetX)
        pet.x += 1;
    else if (pet.x > pet.targetX)
        pet.x -= 1;
    const int cx = static_cast<int>(pet.x + pet.width / 2.0);
    const int cy = static_cast<int>(pet.y + pet.height / 2.0);
    {
        // Checked and grabbed under actionLock, so a change of action from another thread either
        // comes first (no grab) or frees this grab after it.
        std::lock_guard lock(context.actionLock);
        if (pet.action == ActionKind::PunishFlight)
            ConfineCursor(context, cx, cy, 1, 1);
    }
    MoveObject(context, pet);
}

namespace {

// Undoes what a flight set up: the pet's rotation, the pointer hold and the marker. actionLock held.
void ClearFlight(AppContext &context, Pet &pet)
{
    {
        std::lock_guard lock(context.sceneLock);
        context.scene->setAngle(pet.objectId, 0);
    }
    ConfineCursor(context, 0, 0, 0, 0);
    std::lock_guard lock(context.sceneLock);
    context.scene->setVisible(context.targetMarker, false);
}

} // namespace

void EndFlight(AppContext &context, Pet &pet)
{
    std::lock_guard lock(context.actionLock);
    pet.action = ActionKind::Fall;
    ClearFlight(context, pet);
}

void ChangeActionLocked(AppContext &context, Pet &pet, ActionKind code)
{
    if (pet.action.exchange(code) == ActionKind::PunishFlight && code != ActionKind::PunishFlight)
        ClearFlight(context, pet);
}

void ChangeAction(AppContext &context, Pet &pet, ActionKind code)
{
    std::lock_guard lock(context.actionLock);
    ChangeActionLocked(context, pet, code);
}

void FlyToRandomTarget(AppContext &context, int index)
{
    Pet &pet = PetAt(context, index);
    ChangeAction(context, pet, ActionKind::PunishFlight);
    const int x = pet.x, y = pet.y;
    // Within the pet's monitor: on the primary, from (0, 0) to the screen's size.
    const FloorRect monitor = MonitorOf(context, pet);
    int targetX = FlightDraw(context, x - 300, x + 200, monitor.left);
    int targetY = FlightDraw(context, y - 300, y + 200, monitor.top);
    if (targetY < monitor.bottom()) {
        if (targetY < monitor.top + 1)
            targetY = FlightDraw(context, y, y + 200, monitor.top);
    } else {
        targetY = FlightDraw(context, y - 200, y, monitor.top);
    }
    if (targetX < monitor.right()) {
        if (targetX < monitor.left + 1)
            targetX = FlightDraw(context, x, x + 200, monitor.left);
    } else {
        targetX = FlightDraw(context, x - 200, x, monitor.left);
    }
    pet.targetX = targetX;
    pet.targetY = targetY;
    {
        std::lock_guard lock(context.sceneLock);
        context.scene->move(context.targetMarker, targetX, targetY);
        context.scene->setVisible(context.targetMarker, true);
        context.scene->setAngle(pet.objectId, HeadingAngle(x, y, targetX, targetY));
    }
    SetPetAction(context, index, ActionKind::PunishFlight, 0, 0, 0);
}

int HeadingAngle(int fromX, int fromY, int toX, int toY)
{
    const double dx = static_cast<double>(toX) - fromX;
    const double dy = static_cast<double>(toY) - fromY;
    const double whole = std::trunc(std::sqrt(dx * dx + dy * dy));
    int a = 0;
    if (dy != 0) {
        // dy / D with D the truncated distance, so |g| <= 1.
        const double g = dy * dy / (whole * dy);
        a = static_cast<int>(std::atan(std::sqrt(std::max(0.0, 1 - g * g)) / g) * 180 / Pi);
    }
    if (fromX < toX && toY < fromY)
        return std::abs(a);
    if (toX < fromX && toY < fromY)
        return -std::abs(a);
    if (fromX < toX && fromY < toY)
        return 180 - a;
    if (toX < fromX && fromY < toY)
        return a + 180;
    return a;
}

void ConfineCursor(AppContext &context, int left, int top, int width, int height)
{
    if (!context.cursor)
        return;
    const int screenWidth = context.screen.screenWidth;
    const int screenHeight = context.screen.screenHeight;
    const int right = width == 0 ? screenWidth - left : left + width;
    const int bottom = height == 0 ? screenHeight - top : top + height;
    // On X11 holding the pointer means a grab that starves every other window of clicks, so a
    // rectangle that leaves the whole screen free is a release rather than a screen-sized grab.
    if (left <= 0 && top <= 0 && right >= screenWidth && bottom >= screenHeight) {
        context.cursor->release();
        return;
    }
    context.cursor->confine(left, top, std::max(1, right - left), std::max(1, bottom - top));
}
