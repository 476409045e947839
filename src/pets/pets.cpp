/*
 * Creates pets, finds them by index or scene object, and switches their actions. The pet table and
 * the scene set-up of a new pet are guarded by sceneLock, a switch of action by actionLock.
 * SetPetAction looks its pet up through PetAt, which has released sceneLock again before
 * actionLock is taken, so the two are not nested here. New pets and switches that set a picture
 * end by notifying behaviourWake.
 */
#include "pets/pets.h"

#include "core/appcontext.h"
#include "config/settingkeys.h"
#include "config/startvalues.h"
#include "core/pet.h"
#include "core/scene.h"
#include "core/soundplayer.h"
#include "pets/motion.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// Provisional width and height, used to choose the start place before the scene can measure the
// scaled picture.
constexpr int InitialSize = 90;
constexpr int WalkSpeed = 2;

// The picture of each action; -1 for codes without one.
int PictureOf(ActionKind code)
{
    // Left and right share one picture for walking and for climbing, so the side shows only
    // through the flip mode the caller passes to SetPetAction.
    switch (code) {
    case ActionKind::WalkLeft:
    case ActionKind::WalkRight: return CharacterImageSet::WalkRight;
    case ActionKind::Idle: return CharacterImageSet::Idle;
    case ActionKind::Dance: return CharacterImageSet::Dance;
    case ActionKind::Eat: return CharacterImageSet::Eat;
    case ActionKind::Sleep: return CharacterImageSet::Sleep;
    case ActionKind::Dragged: return CharacterImageSet::Dragged;
    case ActionKind::PunishFlight:
    case ActionKind::Fall:
    case ActionKind::FlyUp: return CharacterImageSet::Fly;
    case ActionKind::Sit: return CharacterImageSet::Sit;
    case ActionKind::ClimbRight:
    case ActionKind::ClimbLeft: return CharacterImageSet::ClimbRight;
    case ActionKind::Dig: return CharacterImageSet::Dig;
    default: return -1;
    }
}

void PlaySound(AppContext &context, PetSound sound)
{
    if (context.sounds)
        context.sounds->play(sound);
}

} // namespace

int RandomBetween(AppContext &context, int a, int b)
{
    return context.random.between(a, b);
}

void CreatePet(AppContext &context)
{
    auto pet = std::make_unique<Pet>();
    pet->width = InitialSize;
    pet->height = InitialSize;
    // A slider value of 10 gives 1000 per mille, the picture's own size.
    pet->scale = context.sizeSlider.load() * 100;
    int index = 0;
    {
        std::lock_guard lock(context.sceneLock);
        index = context.pets.count() + 1;
        Scene &scene = *context.scene;
        const int id = scene.createObject(0, 0, true);
        pet->objectId = id;
        const int startX = context.reproducible.startX;
        // Only pet 1 heeds startX, and a negative one means a random place. On a screen 1920 wide,
        // a startX of 3000 becomes 1830.
        pet->x = index == 1 && startX >= 0 ? std::min<int>(startX, std::max(0, context.screen.screenWidth - InitialSize))
                                           : RandomBetween(context, 0, context.screen.screenWidth - InitialSize);
        // The inner max keeps the upper bound from going below 0 on a screen lower than 90, as
        // std::clamp is undefined when its bounds are reversed.
        pet->y = index == 1 ? std::clamp<int>(context.reproducible.startY, 0, std::max(0, context.screen.screenHeight - InitialSize)) : 0;
        scene.move(id, pet->x, pet->y);
        scene.setPicture(id, context.images.image(CharacterImageSet::Fly));
        scene.play(id, 0, 0, 0);
        scene.setLayer(id, index);
        scene.enableRotation(id, true);
        scene.setScale(id, pet->scale, pet->scale);
        // Read only after picture and scale are set, since these replace the provisional 90 with
        // the size drawn.
        pet->width = scene.width(id);
        pet->height = scene.height(id);
        // A draw of 1 to 3 becomes an offset of 0 to 2, so the three creation sounds must stay
        // consecutive in PetSound.
        PlaySound(context, static_cast<PetSound>(static_cast<int>(PetSound::Create1) + RandomBetween(context, 1, 3) - 1));
    }
    // Only the window thread appends, so the index cannot change before the pet joins below.
    if (index == 1) {
        pet->satiety = NeedValue(context.config->ReadAttribute(SettingKeys::Satiety));
        pet->mood = NeedValue(context.config->ReadAttribute(SettingKeys::Mood));
    }
    pet->speed = WalkSpeed;
    pet->action = ActionKind::Fall; // the flying picture is already on
    pet->busy = 1;
    {
        std::lock_guard lock(context.sceneLock);
        context.pets.append(std::move(pet));
    }
    context.behaviourWake.notify(); // it falls from the next tick on, also among resting pets
}

// With no clones the loop does not run, so pet 1 is not looked up in an empty table.
void GatherAtMainPet(AppContext &context)
{
    std::lock_guard lock(context.sceneLock);
    for (int i = 2; i <= context.pets.count(); ++i) {
        Pet &pet = context.pets.at(i);
        pet.x = context.pets.at(1).x.load();
        pet.y = context.pets.at(1).y.load();
        context.scene->move(pet.objectId, pet.x, pet.y);
    }
}

// PetAt takes and releases sceneLock on each turn, so ChangeAction runs without it.
void EndFlights(AppContext &context, int first)
{
    for (int i = first; i <= context.pets.count(); ++i) {
        Pet &pet = PetAt(context, i);
        if (pet.action == ActionKind::PunishFlight)
            ChangeAction(context, pet, ActionKind::Fall);
    }
}

int FindPetByObject(AppContext &context, int objectId)
{
    std::lock_guard lock(context.sceneLock);
    const int n = context.pets.count();
    for (int i = 1; i <= n; ++i) {
        if (context.pets.at(i).objectId == objectId)
            return i;
    }
    return -1;
}

// The lock covers the lookup only; the caller uses the reference after it is released.
Pet &PetAt(AppContext &context, int index)
{
    std::lock_guard lock(context.sceneLock);
    return context.pets.at(index);
}

void SetPetAction(AppContext &context, int index, ActionKind code, int flipMode, int applyFlip,
                  int keepPlayback)
{
    Pet &pet = PetAt(context, index);
    std::lock_guard lock(context.actionLock);
    const int id = pet.objectId;
    pet.busy = 1;
    ChangeActionLocked(context, pet, code);
    const int picture = PictureOf(code);
    // Without a picture the old one stays, with its playback and flip, and the wake below is
    // skipped.
    if (picture < 0)
        return;
    Scene &scene = *context.scene;
    scene.setPicture(id, context.images.image(static_cast<CharacterImageSet::Entry>(picture)));
    if (!keepPlayback)
        scene.play(id, 0, 0, 0);
    if (applyFlip)
        scene.setFlip(id, flipMode);
    // Set from another thread (a press) or between ticks (a drag), while the pets may be resting
    // through ticks: they are looked at again at once.
    context.behaviourWake.notify();
}
