#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>

#include "core/pet.h"

struct AppContext;
class WakeSignal;

// The life of the pets: one tick every 50 ms on AppContext::behaviourThread.

// Starts the behaviour thread into context.behaviourThread (replacing a stopped one). Window thread.
void StartBehaviourThread(AppContext &context);
// Asks the behaviour thread to stop and waits until it has: it ends at a tick boundary, never while it
// holds a lock. Does nothing when no thread runs.
void StopBehaviourThread(AppContext &context);

// The fixed step of the pets' life.
inline constexpr int BehaviourTickMs = 50;
// The most ticks slept through at once while the pets rest (whoever changes a pet from outside notifies
// AppContext::behaviourWake, so this only bounds what a missed notice could delay).
inline constexpr int MostQuietTicks = 19;
// The longest wait while the pets are hidden for a full-screen window.
inline constexpr int SteppedAsideWaitMs = 5000;

// Time as the loop sees it: now() in milliseconds of a steady clock; sleep(ms, stop) waits ms or until
// stop is requested, whichever comes first. Tests pass a clock whose sleep only advances now().
struct TickClock {
    std::function<long long()> now;
    std::function<void(int ms, std::stop_token stop)> sleep;
    // The steady clock; its sleep also ends when wake is notified.
    static TickClock steady(WakeSignal &wake);
};

// The thread body: runs BehaviourTick whenever 50 ms have passed since the last tick started (at once
// when a tick took longer), otherwise sleeps until the next tick is due, or through the quiet ticks
// (QuietTicks) to the one after them, counting in those that passed (also when woken early); while settings.steppedAside it
// only sleeps, SteppedAsideWaitMs at a time (whoever shows the pets again notifies behaviourWake, which
// ends the wait at once). Returns when stop is requested, between ticks.
void BehaviourLoop(AppContext &context, std::stop_token stop, const TickClock &clock);

// One tick: eat the oldest dropped file, keep pet 1's satiety in 1-100, then for every pet copy its
// object's position, choose a new action if it is free, and step it.
void BehaviourTick(AppContext &context);

// Picks the next action of pet index by a draw of 1-18 (sleep when hungry: hunger mode on and satiety
// exactly 1) and sets its duration or target; a held action (context.reproducible) is taken without a draw.
void ChooseNextAction(AppContext &context, int index);

// The action a run can hold every pet in, by its name: idle, dance, sleep, sit or dig, or walk-left or
// walk-right (walking that way as far as the floors go, then standing idle at the wall).
// ActionKind::None for any other name.
ActionKind RestingActionNamed(const std::string &name);

// How many of the next ticks, at most `most`, would change nothing but the elapsed time of timed actions
// (idle, dance, sit, dig, sleep): every pet is in one that goes on past them, nothing waits to be eaten,
// no hunger line is due and the main pet's satiety is in range. The loop sleeps through them.
int QuietTicks(AppContext &context, int most);
// Counts in ticks slept through: each adds its 50 ms to every timed action still running, as the tick
// itself would have.
void CountInQuietTicks(AppContext &context, int ticks);

// Advances pet index's action by one tick, then shows or moves the hunger balloon.
void StepPet(AppContext &context, int index);

// The speech balloon was dismissed: the next tick may show a hunger line again. Any thread.
void BalloonDismissed(AppContext &context);

// The hunger line for a satiety value, or nullptr when that value has none.
const char *HungerLine(int satiety);
