// The pace of the pets' life and one tick over every pet.
#include "behaviour/behaviour.h"

#include "core/appcontext.h"
#include "core/scene.h"
#include "needs/attributes.h"
#include "needs/eating.h"

#include <algorithm>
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

long long BehaviourPace::run(AppContext &context, long long now)
{
    if (!context.settings.behaviourRunning) {
        m_lastTick = -1;
        m_quiet = 0;
        return -1;
    }
    if (context.settings.steppedAside) {
        // Hidden behind a full-screen window: nothing moves, and no missed tick is made up later; once
        // shown again (after a notice) the next tick comes at once.
        m_lastTick = now;
        m_quiet = 0;
        return -1;
    }
    if (m_lastTick < 0)
        m_lastTick = now; // just started: the first tick a step from now
    if (m_quiet > 0) {
        // Resting pets: the ticks slept through that have passed are counted in, so their time still
        // goes by 50 ms a tick (all of them, or fewer when woken early).
        const long long passed = std::min<long long>(m_quiet, (now - m_lastTick) / BehaviourTickMs);
        if (passed > 0) {
            CountInQuietTicks(context, static_cast<int>(passed));
            m_lastTick += passed * BehaviourTickMs;
        }
        m_quiet = 0;
    }
    if (now - m_lastTick >= BehaviourTickMs) {
        m_lastTick = now;
        BehaviourTick(context);
    }
    // No wake-up for ticks that would only count time: the next look is at the tick after them.
    m_quiet = QuietTicks(context, MostQuietTicks);
    return m_lastTick + (m_quiet + 1) * BehaviourTickMs;
}

void StartBehaviour(AppContext &context)
{
    context.settings.behaviourRunning = 1;
    context.behaviourWake.notify();
}

void StopBehaviour(AppContext &context)
{
    context.settings.behaviourRunning = 0;
}
