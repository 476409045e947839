#include "behaviour/clones.h"

#include "core/appcontext.h"
#include "core/scene.h"
#include "core/soundplayer.h"
#include "pets/floors.h"
#include "pets/pets.h"

#include <mutex>

void RemoveClones(AppContext &context)
{
    if (context.sounds)
        context.sounds->play(PetSound::Click);
    if (context.pets.count() <= 1)
        return;
    // A left-press worker may be working on a clone; it is short and never waits for this thread.
    context.leftPressWorker.wait();
    // The ticks run on this thread, so none is under way here.
    EndFlights(context, 2);
    {
        std::lock_guard lock(context.sceneLock);
        for (int i = 2; i <= context.pets.count(); ++i)
            context.scene->deleteObject(context.pets.at(i).objectId);
        context.pets.shrinkTo(1);
    }
    const FloorRect world = CurrentFloors(context).bounds();
    std::lock_guard lock(context.sceneLock);
    context.scene->redrawArea(world.left, world.top, world.width, world.height);
}
