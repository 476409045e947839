// The choice of a pet's next action once the last one has ended.
#include "behaviour/behaviour.h"

#include "core/appcontext.h"
#include "core/pet.h"
#include "pets/floors.h"
#include "pets/pets.h"

#include <limits>

ActionKind RestingActionNamed(const std::string &name)
{
    static const std::pair<const char *, ActionKind> resting[] = {
        {"idle", ActionKind::Idle}, {"dance", ActionKind::Dance}, {"sleep", ActionKind::Sleep},
        {"sit", ActionKind::Sit},   {"dig", ActionKind::Dig},
        {"walk-left", ActionKind::WalkLeft}, {"walk-right", ActionKind::WalkRight},
    };
    for (const auto &[word, kind] : resting)
        if (name == word)
            return kind;
    return ActionKind::None;
}

namespace {

// A held walk: on that way up to the wall, then idle there for good. Returns whether it walks on.
bool WalkOnHeld(AppContext &context, int index, Pet &pet, ActionKind held)
{
    const Floors floors = CurrentFloors(context);
    const FloorRect place{pet.x, pet.y, pet.width, pet.height};
    const bool right = held == ActionKind::WalkRight;
    const int wall = right ? floors.rightLimit(place) : floors.leftWall(place);
    if (right ? pet.x >= wall : pet.x <= wall)
        return false;
    SetPetAction(context, index, held, right ? 0 : 1, 1, 0);
    pet.targetX = wall;
    return true;
}

} // namespace

void ChooseNextAction(AppContext &context, int index)
{
    Pet &pet = PetAt(context, index);
    if (auto held = static_cast<ActionKind>(context.reproducible.heldAction.load()); held != ActionKind::None) {
        if (held == ActionKind::WalkLeft || held == ActionKind::WalkRight) {
            if (WalkOnHeld(context, index, pet, held))
                return;
            held = ActionKind::Idle;
        }
        // Kept for as long as the count can run without overflowing: weeks, then taken again.
        SetPetAction(context, index, held, 0, 0, 0);
        pet.durationMs = std::numeric_limits<int>::max() - BehaviourTickMs;
        pet.elapsedMs = 0;
        return;
    }
    int r = RandomBetween(context, 1, 18);
    if (context.settings.hungerMode && pet.satiety == 1)
        r = 9;
    // Walls and heights on the pet's monitor.
    const Floors floors = CurrentFloors(context);
    const FloorRect place{pet.x, pet.y, pet.width, pet.height};
    const int top = floors.monitor(floors.monitorOf(place)).area.top;
    // A timed action abandoned for a drag or a flight leaves its count behind; a new one starts at 0.
    auto timed = [&](ActionKind code, int from, int to) {
        SetPetAction(context, index, code, 0, 0, 0);
        pet.durationMs = RandomBetween(context, from, to);
        pet.elapsedMs = 0;
    };
    // Walks and climbs face their way (flip 0 upright, 1 mirrored); flying up keeps the flip it finds.
    auto walk = [&](ActionKind code, int flipMode, int farEnd) {
        SetPetAction(context, index, code, flipMode, 1, 0);
        pet.targetX = RandomBetween(context, pet.x, farEnd);
    };
    auto rise = [&](ActionKind code, int flipMode, int applyFlip) {
        SetPetAction(context, index, code, flipMode, applyFlip, 0);
        pet.targetY = RandomBetween(context, top, pet.y);
    };
    // A climb goes up the wall the pet would walk to that way (targetX keeps where it stands), never an
    // edge where another monitor goes on at its height; it climbs no higher than that wall's monitor.
    auto climb = [&](ActionKind code, int flipMode, int wallX) {
        SetPetAction(context, index, code, flipMode, 1, 0);
        pet.targetX = wallX;
        const FloorRect atWall{wallX, pet.y, pet.width, pet.height};
        pet.targetY = RandomBetween(context, floors.monitor(floors.monitorOf(atWall)).area.top, pet.y);
    };
    switch (r) {
    case 1:
    case 2: timed(ActionKind::Idle, 9000, 46000); break;
    case 3:
    case 4: timed(ActionKind::Dance, 9000, 46000); break;
    case 5:
    case 6: walk(ActionKind::WalkLeft, 1, floors.leftWall(place)); break;
    case 7:
    case 8: walk(ActionKind::WalkRight, 0, floors.rightLimit(place)); break;
    case 9:
    case 10: timed(ActionKind::Sleep, 9000, 43000); break;
    case 11: rise(ActionKind::FlyUp, 0, 0); break;
    case 12:
    case 13: timed(ActionKind::Sit, 10000, 52000); break;
    case 14:
    case 15: timed(ActionKind::Dig, 10000, 42000); break;
    case 16:
    case 17: climb(ActionKind::ClimbRight, 0, floors.rightLimit(place)); break;
    default: climb(ActionKind::ClimbLeft, 1, floors.leftWall(place)); break;
    }
}
