// The step tables: how each action advances by one tick.
#include "behaviour/behaviour.h"

#include "core/appcontext.h"
#include "core/pet.h"
#include "core/petui.h"
#include "core/scene.h"
#include "needs/attributes.h"
#include "needs/eating.h"
#include "pets/floors.h"
#include "pets/motion.h"
#include "pets/pets.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int EatFrames = 25;
constexpr int BowlSideLimit = 501;
constexpr int TickMs = BehaviourTickMs;
// A walking pet this far or less above the floor still walks on it.
constexpr int WalkLandingTolerance = 2;

bool IsTimed(ActionKind action)
{
    return action == ActionKind::Idle || action == ActionKind::Dance || action == ActionKind::Sit ||
           action == ActionKind::Dig || action == ActionKind::Sleep;
}

// Ends a sleep: the diary picture goes back to plain; an open diary frame is closed, which the main
// pet resents, whichever pet was sleeping.
void EndSleep(AppContext &context)
{
    if (!context.ui)
        return;
    context.ui->setDiaryPicture(PetUi::DiaryPicture::Plain);
    if (context.ui->diaryFrameVisible()) {
        context.ui->hideDiaryFrame();
        ChangeMood(context, 1, -10);
    }
}

// A walk carried the pet onto a monitor whose floor lies lower: it falls down to it and goes on from
// there. On one monitor the floor never changes under a walking pet.
void FallOffTheEdge(AppContext &context, int index, Pet &pet)
{
    const Floors floors = CurrentFloors(context);
    if (!floors.several())
        return;
    const FloorRect place{pet.x, pet.y, pet.width, pet.height};
    const int under = floors.monitorOf(place);
    if (floors.ground(under) - (pet.y + pet.height) <= WalkLandingTolerance)
        return;
    SetPetAction(context, index, ActionKind::Fall, 0, 0, 0);
    // Wholly over the lower monitor, so no part of it falls past the edge of the one it leaves.
    const FloorRect area = floors.monitor(under).area;
    pet.x = std::clamp<int>(pet.x, area.left, std::max(area.left, area.right() - pet.width));
    std::lock_guard lock(context.sceneLock);
    context.scene->move(pet.objectId, pet.x, pet.y);
}

// Table A: timed actions, walks, climbs and the flight; a row's end condition is tested before its step.
void StepFirstTable(AppContext &context, int index, Pet &pet)
{
    const ActionKind action = pet.action;
    if (IsTimed(action)) {
        if (pet.elapsedMs < pet.durationMs) {
            pet.elapsedMs += TickMs;
            // A sleeping main pet tells that a diary page waits.
            if (action == ActionKind::Sleep && index == 1 && context.ui
                && context.ui->diaryPicture() == PetUi::DiaryPicture::Plain)
                context.ui->setDiaryPicture(PetUi::DiaryPicture::New);
            return;
        }
        pet.elapsedMs = 0;
        pet.busy = 0;
        if (action == ActionKind::Sleep)
            EndSleep(context);
        return;
    }
    switch (action) {
    case ActionKind::WalkLeft:
        if (pet.x > pet.targetX) {
            WalkLeftStep(context, pet);
            FallOffTheEdge(context, index, pet);
        } else {
            pet.busy = 0;
        }
        break;
    case ActionKind::WalkRight:
        if (pet.x < pet.targetX) {
            WalkRightStep(context, pet);
            FallOffTheEdge(context, index, pet);
        } else {
            pet.busy = 0;
        }
        break;
    case ActionKind::ClimbRight:
    case ActionKind::ClimbLeft:
        if (pet.y > pet.targetY) {
            if (action == ActionKind::ClimbRight)
                ClimbRightStep(context, pet);
            else
                ClimbLeftStep(context, pet);
        } else {
            SetPetAction(context, index, ActionKind::Fall, 0, 0, 0);
        }
        break;
    case ActionKind::PunishFlight:
        if (pet.x == pet.targetX || pet.y == pet.targetY) {
            EndFlight(context, pet);
        } else {
            FlightStep(context, pet);
        }
        break;
    default:
        break;
    }
}

void EatStep(AppContext &context, int index, Pet &pet)
{
    if (pet.eatFrame == 0)
        SetPetAction(context, index, ActionKind::Eat, 0, 0, 1);
    {
        std::lock_guard lock(context.sceneLock);
        context.scene->nextFrame(pet.objectId);
    }
    pet.eatFrame += 1;
    const int bowlLeft = context.ui ? context.ui->bowlLeft() : 0;
    const int bowlWidth = context.ui ? context.ui->bowlWidth() : 0;
    pet.x = bowlLeft < BowlSideLimit ? bowlLeft + bowlWidth : bowlLeft - pet.width;
    pet.y = context.screen.horizonY - pet.height;
    {
        std::lock_guard lock(context.sceneLock);
        context.scene->move(pet.objectId, pet.x, pet.y);
    }
    if (pet.eatFrame == EatFrames) {
        context.eatingFile.clear();
        pet.busy = 0;
        pet.eatFrame = 0;
    }
}

// Table B: falling, flying up, being dragged, eating.
void StepSecondTable(AppContext &context, int index, Pet &pet)
{
    switch (pet.action) {
    case ActionKind::Fall:
        if (FallingStep(context, pet))
            pet.busy = 0;
        break;
    case ActionKind::FlyUp:
        if (pet.y > pet.targetY)
            RisingStep(context, pet);
        else
            SetPetAction(context, index, ActionKind::Fall, 0, 0, 0);
        break;
    case ActionKind::Dragged:
        if (pet.dragging == 0)
            SetPetAction(context, index, ActionKind::Fall, 0, 0, 0);
        break;
    case ActionKind::Eat:
        EatStep(context, index, pet);
        break;
    default:
        break;
    }
}

void ShowHungerLine(AppContext &context, Pet &pet)
{
    if (!context.settings.hungerMode || !context.ui)
        return;
    if (context.settings.balloonShown) {
        context.ui->moveBalloon(pet.x, pet.y);
        return;
    }
    if (const char *line = HungerLine(pet.satiety)) {
        context.ui->showBalloon(pet.x + 2, pet.y, line);
        context.settings.balloonShown = 1;
    }
}

} // namespace

void StepPet(AppContext &context, int index)
{
    Pet &pet = PetAt(context, index);
    StepFirstTable(context, index, pet);
    StepSecondTable(context, index, pet);
    ShowHungerLine(context, pet);
}

int QuietTicks(AppContext &context, int most)
{
    {
        std::lock_guard lock(context.eatQueueLock);
        if (!context.eatQueue.empty())
            return 0;
    }
    const int n = context.pets.count();
    if (n == 0)
        return 0;
    const int satiety = PetAt(context, 1).satiety;
    if (satiety < 1 || satiety > 100) // the next tick brings it back into range
        return 0;
    const bool hungerLinesDue = context.settings.hungerMode && !context.settings.balloonShown && context.ui;
    int quiet = most;
    for (int i = 1; i <= n && quiet > 0; ++i) {
        const Pet &pet = PetAt(context, i);
        const ActionKind action = pet.action;
        if (pet.busy == 0 || !IsTimed(action) || pet.dragging != 0)
            return 0;
        // A sleeping main pet's tick would show the waiting diary page.
        if (action == ActionKind::Sleep && i == 1 && context.ui
            && context.ui->diaryPicture() == PetUi::DiaryPicture::Plain)
            return 0;
        if (hungerLinesDue && HungerLine(pet.satiety))
            return 0;
        // Ticks that only add to the elapsed time: while it is still short of the duration.
        const int left = pet.durationMs - pet.elapsedMs;
        quiet = std::min(quiet, left > 0 ? left / TickMs : 0);
    }
    return quiet;
}

void CountInQuietTicks(AppContext &context, int ticks)
{
    const int n = context.pets.count();
    for (int i = 1; i <= n; ++i) {
        Pet &pet = PetAt(context, i);
        // What each of those ticks did to a timed action still running (one changed meanwhile is left
        // to the next real tick).
        for (int t = 0; t < ticks && pet.busy != 0 && IsTimed(pet.action) && pet.elapsedMs < pet.durationMs; ++t)
            pet.elapsedMs += TickMs;
    }
}
