#pragma once

#include <string>

struct AppContext;

// The main pet's needs: satiety (100 = full) and mood (100 = best). Each change is whole with respect
// to every other (one lock, AppContext::attributeLock, for both), updates the settings panel's read-out
// and stores the value in the configuration file ("饱食", "心情").

// Satiety of pet 1 += delta, limited to 0-100; then the mood follows the requested delta by the mood
// table (+2:+1, +10:+5, +15:+7, +20:+10, +50:+25, -10:-10; others leave it).
void ChangeSatiety(AppContext &context, int delta);

// Mood of pet number pet += delta; a result below 0 becomes 1 (exactly 0 stays), above 100 becomes 100.
// A pet number below 1 (or beyond the table) does nothing.
void ChangeMood(AppContext &context, int pet, int delta);

// Shows the satiety caught up over the time the program was not running: caughtUp was computed from
// storedSatiety, the value read at start, and may arrive late (a slow time source). The read-out shows
// the main pet's satiety now moved by (caughtUp - storedSatiety), within 0-100, so that what happened
// meanwhile (a meal, the timer's decay) is kept; storedSatiety itself while no main pet exists yet.
// Only shown: the pet keeps its own value and nothing is stored.
void ShowSatietyCaughtUp(AppContext &context, int storedSatiety, int caughtUp);

// The mood change that follows a satiety change of delta (0 when the table has no row).
int MoodChangeForSatietyDelta(int delta);

// Keeps pet 1's satiety in memory within 1-100 (above 100 -> 100, 0 or below -> 1), without touching
// the read-out or the stored value. Once per behaviour tick.
void KeepSatietyInRange(AppContext &context);

// The read-out text of a value: "50%".
std::string PercentText(int value);
