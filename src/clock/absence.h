#pragma once

#include "clock/datetime.h"

class SettingsStore;

// Satiety after the program was not running between lastSeen and now: one point less per started
// ten minutes of absence (the seconds dropped), 0 after a day or more, never below 0. Unchanged when
// lastSeen or now is the fallback time of a failed network request, since no absence can be measured
// then.
int SatietyAfterAbsenceAt(const DateTime &lastSeen, int satiety, const DateTime &now);

// SatietyAfterAbsenceAt with now = the network time of the configured time source (blocks for it).
int SatietyAfterAbsence(const SettingsStore &config, const DateTime &lastSeen, int satiety);
