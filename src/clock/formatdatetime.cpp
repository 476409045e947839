/*
 * Turns a date-time into text in two steps: a style row and a part number select a date and a time
 * pattern, then each pattern is expanded letter by letter and the results are joined. The shorter
 * overloads only supply the clock choice or the current time and end in the four-argument one.
 */
#include "clock/formatdatetime.h"

#include "platform/clockformat.h"

#include <algorithm>
#include <cstdio>

namespace {

// The date pattern carries its own trailing space where the style separates date and time, because
// the two texts are joined with nothing between.
struct Patterns {
    const char *date;
    const char *time;
    const char *monthDay;
    const char *hourMinute;
    const char *minuteSecond;
};

// Indexed directly by the style number, so the order of the rows must stay.
constexpr Patterns Styles[] = {
    {"yyyy年MM月dd日 ", "hh时mm分ss秒", "MM月dd日", "hh时mm分", "mm分ss秒"},
    {"yyyy-MM-dd ", "hh:mm:ss", "MM-dd", "hh:mm", "mm:ss"},
    {"yyyy/MM/dd ", "hh/mm/ss", "MM/dd", "hh/mm", "mm/ss"},
    {"yyyyMMdd", "hhmmss", "MMdd", "hhmm", "mmss"},
};

std::string number(int value, size_t digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", static_cast<int>(digits), value);
    return buffer;
}

// Expands the date and time pattern letters that these patterns use: runs of
// y, M, d, H, h, m and s; every other byte is copied.
std::string expand(const std::string &pattern, const DateTime &t)
{
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // Hours 0 and 12 both show as 12, and 13 as 1.
        int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        switch (c) {
        case 'y':
            // Three or more letters give the full year; 2024 under "yy" gives 24.
            out += run >= 3 ? number(t.year, 4) : number(t.year % 100, run);
            break;
        case 'M':
            out += number(t.month, std::min<size_t>(run, 2));
            break;
        case 'd':
            out += number(t.day, std::min<size_t>(run, 2));
            break;
        case 'H':
            out += number(t.hour, std::min<size_t>(run, 2));
            break;
        case 'h':
            out += number(hour12, std::min<size_t>(run, 2));
            break;
        case 'm':
            out += number(t.minute, std::min<size_t>(run, 2));
            break;
        case 's':
            out += number(t.second, std::min<size_t>(run, 2));
            break;
        default:
            // The bytes of a UTF-8 character such as 年 never equal a pattern letter, so they pass
            // through here unchanged.
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

std::string trimmedSpaces(std::string text)
{
    size_t begin = text.find_first_not_of(' ');
    // Text of spaces alone has no first or last character to cut at.
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

} // namespace

std::string FormatDateTime(const DateTime &time, int style, int part, bool twentyFourHour)
{
    const Patterns &row = Styles[style >= 0 && style <= 3 ? style : 0];
    // A part outside 1 to 5 keeps both patterns, the same as part 0.
    std::string d = part >= 3 && part <= 5 ? "" : row.date;
    std::string t = part == 1 || part == 2 ? "" : row.time;
    if (part == 1)
        d = trimmedSpaces(d);
    else if (part == 2)
        d = row.monthDay;
    else if (part == 4)
        t = row.hourMinute;
    else if (part == 5)
        t = row.minuteSecond;
    // Only the letters change here; expand then reads t.hour directly instead of its 12-hour form.
    if (twentyFourHour)
        for (size_t at = t.find("hh"); at != std::string::npos; at = t.find("hh", at + 2))
            t.replace(at, 2, "HH");
    if (!time.isValid())
        return {};
    // The shortest table pattern has four bytes, so this leaves out just the half that the part
    // emptied.
    std::string dateText = d.size() >= 3 ? expand(d, time) : "";
    std::string timeText = t.size() >= 3 ? expand(t, time) : "";
    return dateText + timeText;
}

std::string FormatDateTime(const DateTime &time, int style, int part)
{
    return FormatDateTime(time, style, part, ClockFormat::usesTwentyFourHourClock());
}

std::string FormatDateTime(int style, int part)
{
    return FormatDateTime(DateTime::currentLocal(), style, part);
}
