#pragma once

#include "clock/datetime.h"

#include <string>

// Date-time to text by style and part. Styles (others count as 0):
//   0 "2024年05月06日 14时30分00秒"  1 "2024-05-06 14:30:00"  2 "2024/05/06 14/30/00"  3 "2024050614300"
// Parts: 0 date and time; 1 date alone (no trailing space); 2 month and day; 3 time alone;
//   4 hour and minute; 5 minute and second.
// The hour is on a 24-hour clock when twentyFourHour, else on a 12-hour clock without an AM/PM
// marker (1-12). An invalid time gives empty text.
std::string FormatDateTime(const DateTime &time, int style, int part, bool twentyFourHour);

// The same with the 12/24-hour choice of the user's locale.
std::string FormatDateTime(const DateTime &time, int style, int part);

// The same for the current local time.
std::string FormatDateTime(int style, int part);
