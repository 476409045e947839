#pragma once

#include "clock/datetime.h"

#include <string>
#include <string_view>

// The text stored as "最后时间" for time: style 0, date and time, spaces removed, always on a 24-hour
// clock whatever the locale says ("2024年05月06日14时30分00秒"), so the time reads back unambiguously.
std::string LastSeenText(const DateTime &time);

// The stored last-seen time ("最后时间") back as a date-time. The text is what the timer stores: the
// date-time in style 0 with its spaces removed, e.g. "2024年05月06日14时30分00秒". A text of another
// form gives the default date-time (year 100), which no absence can be measured against.
DateTime ParseLastSeen(std::string_view text);
