#pragma once

// How the user's locale writes the time of day.
namespace ClockFormat {
// True when the user's locale shows times on a 24-hour clock, false for a 12-hour clock (one with an
// AM/PM marker). True when the locale cannot tell.
bool usesTwentyFourHourClock();
} // namespace ClockFormat
