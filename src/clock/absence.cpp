/*
 * Lowers satiety by the time between two moments, whichever of them is later.
 */
#include "clock/absence.h"

#include "clock/networktime.h"

#include <cstdlib>

int SatietyAfterAbsenceAt(const DateTime &lastSeen, int satiety, const DateTime &now)
{
    if (IsFallbackTime(lastSeen) || IsFallbackTime(now))
        return satiety;
    const std::int64_t seconds = std::llabs(lastSeen.serialSeconds() - now.serialSeconds());
    if (seconds >= 86400)
        return 0;
    const std::int64_t minutes = seconds / 60;
    // Counted in tenths, so a started ten minutes costs a whole point: satiety 5 after 11 minutes
    // leaves 39, hence 3.
    const std::int64_t d = 10 * static_cast<std::int64_t>(satiety) - minutes;
    return d < 0 ? 0 : static_cast<int>(d / 10);
}

int SatietyAfterAbsence(const SettingsStore &config, const DateTime &lastSeen, int satiety)
{
    return SatietyAfterAbsenceAt(lastSeen, satiety, NetworkTime(config));
}
