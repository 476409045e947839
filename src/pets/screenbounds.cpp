#include "pets/screenbounds.h"

#include "core/appcontext.h"
#include "core/pet.h"
#include "core/scene.h"
#include "pets/floors.h"

#include <algorithm>
#include <cstdlib>

namespace {
// As close as a falling pet comes to the ground before it counts as standing.
constexpr int StandTolerance = 2;

// The monitor a pet in place belongs to now: the one it was on when that is still there, else the one
// showing its centre, else (its monitor went) the primary one.
int MonitorNow(const Floors &floors, const FloorRect &wasOn, const FloorRect &place)
{
    for (int i = 0; i < floors.count(); ++i)
        if (floors.monitor(i).area == wasOn)
            return i;
    return std::max(0, floors.monitorAt(place.left + place.width / 2, place.top + place.height / 2));
}

} // namespace

void BringPetsOntoScreen(AppContext &context, int oldHorizonY)
{
    // Only the old ground counts: on one screen every pet belongs to it.
    BringPetsOntoFloors(context, Floors::single(0, 0, oldHorizonY));
}

void BringPetsOntoFloors(AppContext &context, const Floors &old)
{
    const Floors floors = CurrentFloors(context);
    const bool several = floors.several() || old.several();
    std::lock_guard lock(context.sceneLock);
    for (int i = 1; i <= context.pets.count(); ++i) {
        Pet &pet = context.pets.at(i);
        const int w = context.scene->width(pet.objectId), h = context.scene->height(pet.objectId);
        int x = pet.x, y = pet.y;
        const FloorRect place{x, y, w, h};
        const int now = floors.several() ? MonitorNow(floors, old.monitor(old.monitorOf(place)).area, place) : 0;
        const FloorRect area = floors.monitor(now).area;
        const int ground = floors.ground(now);
        if (std::abs(y + h - old.groundUnder(place)) <= StandTolerance)
            y = ground - h;
        x = std::clamp(x, area.left, std::max(area.left, area.right() - w));
        y = std::clamp(y, area.top, std::max(area.top, ground - h));
        // A walk under way ends at the walls the pet has now, not beyond them where a monitor went.
        if (several && (pet.action == ActionKind::WalkLeft || pet.action == ActionKind::WalkRight)) {
            const FloorRect there{x, y, w, h};
            pet.targetX = std::clamp<int>(pet.targetX, floors.leftWall(there), std::max(floors.leftWall(there), floors.rightLimit(there)));
        }
        // A climb goes on up the wall of the monitor the pet is on now.
        if (pet.action == ActionKind::ClimbLeft || pet.action == ActionKind::ClimbRight)
            pet.targetX = x;
        if (x == pet.x && y == pet.y)
            continue;
        pet.x = x;
        pet.y = y;
        context.scene->move(pet.objectId, x, y);
    }
}
