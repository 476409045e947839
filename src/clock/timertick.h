#pragma once

#include "clock/datetime.h"

#include <cstdint>
#include <functional>
#include <vector>

// What the clock's timer does, apart from any window: one reading of the local time decides
// every step of a tick, so a slow step never shifts the others.

enum class TickStep {
    HourlyAnnouncement, // chime on, minute 0, second 0: the clock widget shows the hour and the weather
    SatietyDown,        // hunger mode, a minute divisible by 10, second 0: satiety of the main pet -1
    MoodDown,           // hunger mode, a minute divisible by 20, second 0: mood of the main pet -1
    SaveLastSeen,       // a second divisible by 10: the network time is stored as "最后时间"
};

// The steps of a tick at local time now, in the order they run.
std::vector<TickStep> TickSteps(const DateTime &now, bool hourlyChime, bool hungerMode);

// Every step falls on a second divisible by 10, so a tick at any other second finds nothing to do.
constexpr int TickStepSeconds = 10;
// How long after a step second begins its tick runs: a timer that fires a few milliseconds off, or a
// wall clock slewed a little meanwhile, still reads that second.
constexpr int TickMarginMs = 20;
// Milliseconds from local time now, read by a tick, to the next tick: TickMarginMs into the next
// second divisible by 10 after the one now is in, so a second's steps never run twice.
std::int64_t MsUntilNextTick(const DateTime &now);

// Runs ticks with an injected clock, switches and actions. A tick that is never run (a timer event the
// system skipped) does nothing: there is no catching up.
class TimerTicker {
public:
    struct Actions {
        std::function<void(const DateTime &now)> hourlyAnnouncement;
        std::function<void()> satietyDown;
        std::function<void()> moodDown;
        std::function<void()> saveLastSeen;
    };

    TimerTicker(std::function<DateTime()> clock, std::function<bool()> hourlyChime,
                std::function<bool()> hungerMode, Actions actions);

    // One tick: reads the clock and both switches once, then runs the steps of TickSteps in order.
    void TimerTick();

private:
    std::function<DateTime()> m_clock;
    std::function<bool()> m_hourlyChime, m_hungerMode;
    Actions m_actions;
};
