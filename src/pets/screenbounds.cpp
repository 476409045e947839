#include "pets/screenbounds.h"

#include "core/appcontext.h"
#include "core/pet.h"
#include "core/scene.h"

#include <algorithm>
#include <cstdlib>

namespace {
// As close as a falling pet comes to the ground before it counts as standing.
constexpr int StandTolerance = 2;
} // namespace

void BringPetsOntoScreen(AppContext &context, int oldHorizonY)
{
    const int width = context.screen.screenWidth, ground = context.screen.horizonY;
    std::lock_guard lock(context.sceneLock);
    for (int i = 1; i <= context.pets.count(); ++i) {
        Pet &pet = context.pets.at(i);
        const int w = context.scene->width(pet.objectId), h = context.scene->height(pet.objectId);
        int x = pet.x, y = pet.y;
        if (std::abs(y + h - oldHorizonY) <= StandTolerance)
            y = ground - h;
        x = std::clamp(x, 0, std::max(0, width - w));
        y = std::clamp(y, 0, std::max(0, ground - h));
        if (x == pet.x && y == pet.y)
            continue;
        pet.x = x;
        pet.y = y;
        context.scene->move(pet.objectId, x, y);
    }
}
