/*
 * Checks that a stored last-seen text parses back to the same time, and that unusable text leads
 * to no loss of satiety.
 */
#include "clock/absence.h"
#include "clock/formatdatetime.h"
#include "clock/lastseen.h"

#include <gtest/gtest.h>

TEST(LastSeen, ReadsBackWhatTheTimerStores)
{
    const DateTime t{2024, 5, 6, 14, 30, 0, 0};
    std::string stored = FormatDateTime(t, 0, 0, true);
    // This style puts a space between date and time, which the stored form lacks.
    std::erase(stored, ' ');
    EXPECT_EQ(stored, "2024年05月06日14时30分00秒");
    EXPECT_EQ(ParseLastSeen(stored), t);
}

TEST(LastSeen, OtherTextsGiveTheDefaultTimeAndNoCatchUp)
{
    // Month 13 and 30 February fit the pattern but are still rejected as dates.
    for (const char *text : {"", "2024-05-06 14:30:00", "2024年05月06日14时30分", "2024年13月06日14时30分00秒",
                             "2024年02月30日14时30分00秒", "年月日时分秒"})
        EXPECT_EQ(ParseLastSeen(text), DateTime{}) << text;
    // The fallback of a failed network request is stored like any time; it measures no absence.
    EXPECT_EQ(ParseLastSeen("0100年01月01日08时00分00秒"), (DateTime{100, 1, 1, 8, 0, 0, 0}));
    EXPECT_EQ(SatietyAfterAbsenceAt(ParseLastSeen("garbage"), 70, DateTime{2024, 5, 6, 14, 30, 0, 0}), 70);
}
