#pragma once

#include "clock/datetime.h"

#include <string_view>

// The stored last-seen time ("最后时间") back as a date-time. The text is what the timer stores: the
// date-time in style 0 with its spaces removed, e.g. "2024年05月06日14时30分00秒". A text of another
// form gives the default date-time (year 100), which no absence can be measured against.
DateTime ParseLastSeen(std::string_view text);
