#pragma once

#include <string>

#include "core/pet.h"

struct AppContext;

// The life of the pets: one tick every 50 ms, run by the window thread's scene clock between its
// paints (the app layer drives a BehaviourPace from the overlay's timer), so a step of every pet, its
// frames and its paint take one wake-up.

// Lets the pets live from now on: the driver's next look runs their ticks. Window thread.
void StartBehaviour(AppContext &context);
// Ends their ticks. The ticks run on the window thread, so a stop always falls between two of them.
void StopBehaviour(AppContext &context);

// The fixed step of the pets' life.
inline constexpr int BehaviourTickMs = 50;
// The most ticks slept through at once while the pets rest (whoever changes a pet from outside notifies
// AppContext::behaviourWake, so this only bounds what a missed notice could delay).
inline constexpr int MostQuietTicks = 19;

// The pace of the ticks for a driver with a clock of its own: it calls run() whenever it wakes and
// wakes again when run() asks.
class BehaviourPace {
public:
    // Runs what is due at now (milliseconds of a steady clock): a tick when 50 ms have passed since the
    // last one started (at once when one took longer), after counting in the quiet ticks (QuietTicks)
    // that passed since, also when woken before their end. Returns when it is next due: the next tick,
    // or the tick after the quiet ones; -1 when nothing is due until a notice (the life is stopped, or
    // the pets are aside for a full-screen window; no tick missed meanwhile is made up afterwards).
    long long run(AppContext &context, long long now);

private:
    long long m_lastTick = -1; // when the last tick started (or the life started); -1 while stopped
    int m_quiet = 0;           // ticks after m_lastTick found quiet, to be counted in once passed
};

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
