/*
 * Decides which steps are due at a given local time, runs them in order and works out the wait
 * until the next tick. TimerTick passes its single clock reading to TickSteps and to the
 * announcement, so a slow step cannot change what else is due.
 */
#include "clock/timertick.h"

std::vector<TickStep> TickSteps(const DateTime &now, bool hourlyChime, bool hungerMode)
{
    std::vector<TickStep> steps;
    const bool fullMinute = now.second == 0;
    if (hourlyChime && now.minute == 0 && fullMinute)
        steps.push_back(TickStep::HourlyAnnouncement);
    if (hungerMode && now.minute % 10 == 0 && fullMinute)
        steps.push_back(TickStep::SatietyDown);
    // A minute divisible by 20 is divisible by 10 too: at 10:20:00 in hunger mode satiety drops
    // first, then mood.
    if (hungerMode && now.minute % 20 == 0 && fullMinute)
        steps.push_back(TickStep::MoodDown);
    if (now.second % 10 == 0)
        steps.push_back(TickStep::SaveLastSeen);
    return steps;
}

std::int64_t MsUntilNextTick(const DateTime &now)
{
    // At 37.250 s this is 7250, so the wait is 10000 + 20 - 7250 = 2770 ms and ends at 40.020 s.
    const std::int64_t intoPeriod = static_cast<std::int64_t>(now.second % TickStepSeconds) * 1000 + now.millisecond;
    return TickStepSeconds * 1000 + TickMarginMs - intoPeriod;
}

TimerTicker::TimerTicker(std::function<DateTime()> clock, std::function<bool()> hourlyChime,
                         std::function<bool()> hungerMode, Actions actions)
    : m_clock(std::move(clock)), m_hourlyChime(std::move(hourlyChime)), m_hungerMode(std::move(hungerMode)),
      m_actions(std::move(actions))
{
}

void TimerTicker::TimerTick()
{
    const DateTime now = m_clock();
    for (TickStep step : TickSteps(now, m_hourlyChime(), m_hungerMode())) {
        switch (step) {
        case TickStep::HourlyAnnouncement:
            m_actions.hourlyAnnouncement(now);
            break;
        case TickStep::SatietyDown:
            m_actions.satietyDown();
            break;
        case TickStep::MoodDown:
            m_actions.moodDown();
            break;
        case TickStep::SaveLastSeen:
            m_actions.saveLastSeen();
            break;
        }
    }
}
