/*
 * Converts between calendar fields and a count of seconds from 1970 by way of a day number, so
 * that adding seconds carries through days, months and years. addSeconds goes out through
 * serialSeconds and back through fromSerialSeconds. Neither checks its fields; isValid and clamped
 * are there for that.
 */
#include "clock/datetime.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), after H. Hinnant.
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 is day 135080 of era 4: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int &year, int &month, int &day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The leap days so far are taken out before dividing by 365, or the last day of a leap year
    // would spill into the next.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds down where C++ division rounds towards zero: second -1 belongs to day -1, leaving
    // 86399 seconds, so the time of day is never negative.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool DateTime::isValid() const
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
           millisecond >= 0 && millisecond <= 999;
}

std::int64_t DateTime::serialSeconds() const
{
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::fromSerialSeconds(std::int64_t serial)
{
    DateTime t;
    std::int64_t days = floorDiv(serial, 86400);
    std::int64_t rest = serial - days * 86400;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    t.millisecond = 0;
    return t;
}

DateTime DateTime::addSeconds(std::int64_t seconds) const
{
    DateTime t = fromSerialSeconds(serialSeconds() + seconds);
    t.millisecond = millisecond;
    return t;
}

DateTime DateTime::clamped(int year, int month, int day, int hour, int minute, int second)
{
    DateTime t;
    t.year = std::clamp(year, 100, 9999);
    t.month = std::clamp(month, 1, 12);
    // Year and month must be clamped first, as they set the day's limit: 2023, 2, 31 gives 28
    // February.
    t.day = std::clamp(day, 1, DaysInMonth(t.year, t.month));
    t.hour = std::clamp(hour, 0, 23);
    t.minute = std::clamp(minute, 0, 59);
    t.second = std::clamp(second, 0, 59);
    return t;
}

DateTime DateTime::currentLocal()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second can arrive as 60, which isValid would reject.
    t.second = std::min(local.tm_sec, 59);
    t.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}
