#pragma once

#include <cstdint>

// A calendar date with a time of day, without a time zone. The network time is Beijing time.
struct DateTime {
    int year = 100;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const DateTime &) const = default;

    // Whether every field lies in its range (year 1-9999, the day within its month).
    bool isValid() const;
    // Whole seconds from 1970-01-01 00:00:00 to this time (negative before), milliseconds dropped.
    std::int64_t serialSeconds() const;
    // The time serial seconds after 1970-01-01 00:00:00.
    static DateTime fromSerialSeconds(std::int64_t serial);
    // This time moved by seconds (milliseconds kept).
    DateTime addSeconds(std::int64_t seconds) const;
    // A time from fields, each clamped into its range: year 100-9999, month 1-12, day 1 to the
    // length of the month, hour 0-23, minute and second 0-59.
    static DateTime clamped(int year, int month, int day, int hour, int minute, int second);
    // The machine's local time now, to the millisecond.
    static DateTime currentLocal();
};

// Days in month of year (Gregorian), 0 for a month outside 1-12.
int DaysInMonth(int year, int month);
