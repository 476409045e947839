/*
 * Drives the pets from a background thread: BehaviourLoop waits out each 50 ms step and calls
 * BehaviourTick, which has a queued file eaten, keeps satiety in range and then visits the pets by
 * index from 1. A pet whose busy is 0 gets a new action from ChooseNextAction, and StepPet then
 * advances it through two tables in turn. Clearing busy is what frees a pet for its next choice;
 * climbs, upward flights and drags turn into a fall first. The scene is touched directly only
 * under sceneLock, in short separate holds.
 */
#include "behaviour/behaviour.h"

#include "core/appcontext.h"
#include "needs/attributes.h"
#include "needs/eating.h"
#include "pets/motion.h"
#include "core/pet.h"
#include "core/petui.h"
#include "pets/pets.h"
#include "core/scene.h"

#include <thread>

namespace {

// Both the pause between ticks and the time a tick adds to a timed action, so the two must stay
// one value for durations to match real time.
constexpr int TickMs = 50;
constexpr int IdleWaitMs = 10;
constexpr int EatFrames = 25;
constexpr int BowlSideLimit = 501;

bool IsTimed(int action)
{
    return action == Idle || action == Dance || action == Sit || action == Dig || action == Sleep;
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

// Table A: timed actions, walks, climbs and the flight; a row's end condition is tested before its step.
void StepFirstTable(AppContext &context, int index, Pet &pet)
{
    const int action = pet.action;
    if (IsTimed(action)) {
        // A duration of 9000 is counted up by 180 ticks, and the 181st finds 9000 < 9000 false and
        // ends the action. A duration of 9020 takes 181 counting ticks, since time grows in steps
        // of 50.
        if (pet.elapsedMs < pet.durationMs) {
            pet.elapsedMs += TickMs;
            // A sleeping main pet tells that a diary page waits.
            if (action == Sleep && index == 1 && context.ui
                && context.ui->diaryPicture() == PetUi::DiaryPicture::Plain)
                context.ui->setDiaryPicture(PetUi::DiaryPicture::New);
            return;
        }
        pet.elapsedMs = 0;
        // The next action is chosen in the following tick, because ChooseNextAction runs before
        // the step.
        pet.busy = 0;
        if (action == Sleep)
            EndSleep(context);
        return;
    }
    switch (action) {
    case WalkLeft:
        if (pet.x > pet.targetX)
            WalkLeftStep(context, pet);
        else
            pet.busy = 0;
        break;
    case WalkRight:
        if (pet.x < pet.targetX)
            WalkRightStep(context, pet);
        else
            pet.busy = 0;
        break;
    case ClimbRight:
    case ClimbLeft:
        if (pet.y > pet.targetY) {
            if (action == ClimbRight)
                ClimbRightStep(context, pet);
            else
                ClimbLeftStep(context, pet);
        } else {
            SetPetAction(context, index, Fall, 0, 0, 0);
        }
        break;
    case PunishFlight:
        // Reaching either coordinate ends the flight, and only an exact match counts.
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
    // Frame 0 marks a new meal, so the action is set once and the later ticks only advance it.
    if (pet.eatFrame == 0)
        SetPetAction(context, index, Eat, 0, 0, 1);
    {
        std::lock_guard lock(context.sceneLock);
        context.scene->nextFrame(pet.objectId);
    }
    pet.eatFrame += 1;
    const int bowlLeft = context.ui ? context.ui->bowlLeft() : 0;
    const int bowlWidth = context.ui ? context.ui->bowlWidth() : 0;
    // The pet stands on the side with room: a bowl at 500 that is 100 wide puts it at 600, on the
    // right; with the bowl at 501, a pet 120 wide goes to 381, its right edge touching the bowl.
    pet.x = bowlLeft < BowlSideLimit ? bowlLeft + bowlWidth : bowlLeft - pet.width;
    pet.y = context.screen.horizonY - pet.height;
    {
        std::lock_guard lock(context.sceneLock);
        context.scene->move(pet.objectId, pet.x, pet.y);
    }
    if (pet.eatFrame == EatFrames) {
        context.eatingFile.clear();
        pet.busy = 0;
        // Back to 0 after the 25th frame, or the next meal would not set its action again.
        pet.eatFrame = 0;
    }
}

// Table B: falling, flying up, being dragged, eating.
void StepSecondTable(AppContext &context, int index, Pet &pet)
{
    // Reads the action afresh, so a change made by the first table already counts in this tick.
    switch (pet.action) {
    case Fall:
        if (FallingStep(context, pet))
            pet.busy = 0;
        break;
    case FlyUp:
        if (pet.y > pet.targetY)
            RisingStep(context, pet);
        else
            SetPetAction(context, index, Fall, 0, 0, 0);
        break;
    case Dragged:
        if (pet.dragging == 0)
            SetPetAction(context, index, Fall, 0, 0, 0);
        break;
    case Eat:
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
    // While a balloon is up it only follows the pet; its text stays even if satiety changes.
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

const char *HungerLine(int satiety)
{
    // Matches exact values only: 40 has a line, 39 has none.
    switch (satiety) {
    case 1: return "我要睡觉了,吃饭喊我";
    case 10: return "好饿,我已经饿昏了\r\n假的我装的....";
    case 20: return "我要饿死啦,有没有人呐";
    case 30: return "我需要找点吃的";
    case 40: return "好想吃点什么";
    default: return nullptr;
    }
}

void BalloonDismissed(AppContext &context)
{
    context.settings.balloonShown = 0;
}

void ChooseNextAction(AppContext &context, int index)
{
    Pet &pet = PetAt(context, index);
    int r = RandomBetween(context, 1, 18);
    // A starving pet is sent to sleep whatever was drawn, as 9 is one of the two Sleep numbers.
    if (context.settings.hungerMode && pet.satiety == 1)
        r = 9;
    // A timed action abandoned for a drag or a flight leaves its count behind; a new one starts at 0.
    auto timed = [&](int code, int from, int to) {
        SetPetAction(context, index, code, 0, 0, 0);
        pet.durationMs = RandomBetween(context, from, to);
        pet.elapsedMs = 0;
    };
    // Walks and climbs face their way (flip 0 upright, 1 mirrored); flying up keeps the flip it finds.
    auto walk = [&](int code, int flipMode, int farEnd) {
        SetPetAction(context, index, code, flipMode, 1, 0);
        // A target equal to the present x is possible; the walk then ends on its first step
        // without moving.
        pet.targetX = RandomBetween(context, pet.x, farEnd);
    };
    auto rise = [&](int code, int flipMode, int applyFlip) {
        SetPetAction(context, index, code, flipMode, applyFlip, 0);
        // Upwards means a smaller y, so the target lies between the top of the screen, 0, and the
        // present height.
        pet.targetY = RandomBetween(context, 0, pet.y);
    };
    switch (r) {
    case 1:
    case 2: timed(Idle, 9000, 46000); break;
    case 3:
    case 4: timed(Dance, 9000, 46000); break;
    case 5:
    case 6: walk(WalkLeft, 1, 0); break;
    case 7:
    case 8: walk(WalkRight, 0, context.screen.screenWidth - pet.width); break;
    case 9:
    case 10: timed(Sleep, 9000, 43000); break;
    case 11: rise(FlyUp, 0, 0); break;
    case 12:
    case 13: timed(Sit, 10000, 52000); break;
    case 14:
    case 15: timed(Dig, 10000, 42000); break;
    case 16:
    case 17: rise(ClimbRight, 0, 1); break;
    // Only 18 gets here. Like FlyUp it has a single number, while the other actions have two.
    default: rise(ClimbLeft, 1, 1); break;
    }
}

void StepPet(AppContext &context, int index)
{
    Pet &pet = PetAt(context, index);
    StepFirstTable(context, index, pet);
    StepSecondTable(context, index, pet);
    ShowHungerLine(context, pet);
}

void BehaviourTick(AppContext &context)
{
    bool queued = false;
    {
        std::lock_guard lock(context.eatQueueLock);
        queued = !context.eatQueue.empty();
    }
    if (queued)
        EatNextFile(context);
    KeepSatietyInRange(context);
    const int n = context.pets.count();
    for (int i = 1; i <= n; ++i) {
        Pet *pet = nullptr;
        {
            // The scene holds the true position: dragging moves only the object, so without this
            // copy a released pet would fall from where it was picked up.
            std::lock_guard lock(context.sceneLock);
            pet = &context.pets.at(i);
            pet->y = context.scene->y(pet->objectId);
            pet->x = context.scene->x(pet->objectId);
        }
        // Chosen after the position is copied, since walk and climb targets are drawn from it, and
        // before the step, so a new action starts in this tick.
        if (pet->busy == 0)
            ChooseNextAction(context, i);
        StepPet(context, i);
    }
}

TickClock TickClock::steady()
{
    // A steady clock never jumps when the system time is changed, so the pause between ticks stays
    // true.
    return {
        [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        },
        [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
    };
}

void BehaviourLoop(AppContext &context, std::stop_token stop, const TickClock &clock)
{
    long long lastTick = clock.now();
    while (!stop.stop_requested()) {
        const long long now = clock.now();
        if (context.settings.steppedAside) {
            // Hidden behind a full-screen window: nothing moves, and no missed tick is made up later.
            lastTick = now;
            clock.sleep(IdleWaitMs);
        } else if (now - lastTick >= TickMs) {
            // Counts from this tick's start, not from when it was due: a tick due at 50 but begun
            // at 57 puts the next at 107, so lateness is never made up in a burst.
            lastTick = now;
            BehaviourTick(context);
        } else {
            // Short naps let a stop request be noticed within about one nap.
            clock.sleep(IdleWaitMs);
        }
    }
}

void StartBehaviourThread(AppContext &context)
{
    // Ends a loop already running first, so two never step the same pets. The new thread keeps a
    // reference to context, which must outlive it.
    StopBehaviourThread(context);
    context.behaviourThread = std::jthread([&context](std::stop_token stop) {
        BehaviourLoop(context, stop, TickClock::steady());
    });
}

void StopBehaviourThread(AppContext &context)
{
    if (!context.behaviourThread.joinable())
        return;
    context.behaviourThread.request_stop();
    // Once this returns no tick is under way. It must not be called from the behaviour thread,
    // which cannot join itself.
    context.behaviourThread.join();
}
