// The behaviour thread: its clock, its loop and one tick over every pet.
#include "behaviour/behaviour.h"

#include "core/appcontext.h"
#include "core/scene.h"
#include "needs/attributes.h"
#include "needs/eating.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

// The step's changes are shown together when it ends, also when a rule throws.
class StepScope {
public:
    explicit StepScope(Scene *scene) : m_scene(scene)
    {
        if (m_scene)
            m_scene->beginStep();
    }
    ~StepScope()
    {
        if (m_scene)
            m_scene->endStep();
    }
    StepScope(const StepScope &) = delete;
    StepScope &operator=(const StepScope &) = delete;

private:
    Scene *m_scene;
};

} // namespace

void BehaviourTick(AppContext &context)
{
    const StepScope step(context.scene);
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
            std::lock_guard lock(context.sceneLock);
            pet = &context.pets.at(i);
            pet->y = context.scene->y(pet->objectId);
            pet->x = context.scene->x(pet->objectId);
        }
        if (pet->busy == 0)
            ChooseNextAction(context, i);
        StepPet(context, i);
    }
}

TickClock TickClock::steady(WakeSignal &wake)
{
    return {
        [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        },
        [&wake](int ms, std::stop_token stop) { wake.waitFor(ms, stop); },
    };
}

void BehaviourLoop(AppContext &context, std::stop_token stop, const TickClock &clock)
{
    long long lastTick = clock.now();
    while (!stop.stop_requested()) {
        const long long now = clock.now();
        if (context.settings.steppedAside) {
            // Hidden behind a full-screen window: nothing moves, and no missed tick is made up later.
            // Nothing is due either, so the thread sleeps until the pets are shown again.
            lastTick = now;
            clock.sleep(SteppedAsideWaitMs, stop);
        } else if (now - lastTick >= BehaviourTickMs) {
            lastTick = now;
            BehaviourTick(context);
        } else if (const int quiet = QuietTicks(context, MostQuietTicks); quiet == 0) {
            // One wake-up per step: sleep until the next tick is due (a stop ends the sleep at once).
            clock.sleep(static_cast<int>(BehaviourTickMs - (now - lastTick)), stop);
        } else {
            // Resting pets: no wake-up for ticks that would only count time. Sleep to the tick after
            // them; those whose time came (all, or fewer when woken early) are counted in, so the pets'
            // time still goes by 50 ms a tick.
            clock.sleep(static_cast<int>(lastTick + (quiet + 1) * BehaviourTickMs - now), stop);
            const long long passed = std::min<long long>(quiet, (clock.now() - lastTick) / BehaviourTickMs);
            if (passed > 0) {
                CountInQuietTicks(context, static_cast<int>(passed));
                lastTick += passed * BehaviourTickMs;
            }
        }
    }
}

void StartBehaviourThread(AppContext &context)
{
    StopBehaviourThread(context);
    context.behaviourThread = std::jthread([&context](std::stop_token stop) {
        BehaviourLoop(context, stop, TickClock::steady(context.behaviourWake));
    });
}

void StopBehaviourThread(AppContext &context)
{
    if (!context.behaviourThread.joinable())
        return;
    context.behaviourThread.request_stop();
    context.behaviourThread.join();
}
