// The one-second timer's rule with an injected clock: what each tick does, in which order.
#include "clock/lastseen.h"
#include "clock/timertick.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Fixes the date and leaves the milliseconds at zero, so the cases below differ only in the time
// of day.
DateTime at(int hour, int minute, int second)
{
    return DateTime{2024, 5, 6, hour, minute, second, 0};
}

// Runs ticks at the given times and records which actions ran, in order.
struct TickRecorder {
    std::vector<DateTime> times;
    // Index of the reading handed out next. Reading past the supplied times makes at() throw, so a
    // second look at the clock within one tick cannot pass unnoticed.
    size_t next = 0;
    int clockReads = 0;
    bool chime = true, hunger = true;
    std::vector<std::string> ran;

    // The callbacks capture this and read the switches and the list when they are called, so a
    // recorder must stay at its address: a copy's ticker would still act on the original.
    TimerTicker ticker{[this] {
                           ++clockReads;
                           return times.at(next++);
                       },
                       [this] { return chime; }, [this] { return hunger; },
                       {[this](const DateTime &now) { ran.push_back("announce " + std::to_string(now.hour)); },
                        [this] { ran.push_back("satiety -1"); }, [this] { ran.push_back("mood -1"); },
                        [this] { ran.push_back("save last seen"); }}};

    void tickAt(const DateTime &t)
    {
        // The time has to be queued before the tick, because the clock callback takes it from the
        // list during TimerTick.
        times.push_back(t);
        ticker.TimerTick();
    }
};

TEST(TimerTick, EachTimeRunsItsStepsInOrder)
{
    struct Case {
        DateTime time;
        bool chime, hunger;
        std::vector<std::string> expected;
    };
    // At second 0 the chime needs minute 0, satiety a minute divisible by ten and mood one
    // divisible by twenty: 12:10 lowers satiety alone, 12:20 both. The save depends on neither
    // switch and comes last, at seconds divisible by ten, so 12:00:30 saves and 12:00:01 does
    // nothing.
    const Case cases[] = {
        {at(12, 0, 0), true, true, {"announce 12", "satiety -1", "mood -1", "save last seen"}},
        {at(12, 10, 0), true, true, {"satiety -1", "save last seen"}},
        {at(12, 20, 0), true, true, {"satiety -1", "mood -1", "save last seen"}},
        {at(12, 40, 0), false, true, {"satiety -1", "mood -1", "save last seen"}},
        {at(12, 0, 0), false, false, {"save last seen"}},
        {at(0, 0, 0), true, false, {"announce 0", "save last seen"}},
        {at(12, 10, 0), true, false, {"save last seen"}},
        {at(12, 0, 30), true, true, {"save last seen"}},
        {at(12, 0, 1), true, true, {}},
        {at(12, 15, 0), true, true, {"save last seen"}},
        {at(9, 59, 59), true, true, {}},
    };
    for (const Case &c : cases) {
        // A new recorder for each case keeps actions and clock readings of earlier cases out of
        // the comparison.
        TickRecorder r;
        r.chime = c.chime;
        r.hunger = c.hunger;
        r.tickAt(c.time);
        EXPECT_EQ(r.ran, c.expected) << c.time.hour << ":" << c.time.minute << ":" << c.time.second << " chime "
                                     << c.chime << " hunger " << c.hunger;
        EXPECT_EQ(r.clockReads, 1) << "one reading of the clock per tick";
    }
}

TEST(TimerTick, ASkippedSecondZeroCatchesNothingUp)
{
    TickRecorder r;
    // The system skipped the tick of 12:00:00; the next ones find second 1 and 2.
    for (const DateTime &t : {at(11, 59, 58), at(11, 59, 59), at(12, 0, 1), at(12, 0, 2)})
        r.tickAt(t);
    EXPECT_TRUE(r.ran.empty());
    // Second 10 brings only its own save; the missed chime and hunger steps of 12:00:00 are not
    // made up.
    r.tickAt(at(12, 0, 10));
    EXPECT_EQ(r.ran, std::vector<std::string>{"save last seen"});
}

TEST(TimerTick, ASwitchTurnedOnBetweenTicksCountsAtTheNextTick)
{
    TickRecorder r;
    r.chime = false;
    r.hunger = false;
    r.tickAt(at(13, 0, 0));
    // Changed after the 13:00 tick has run. The switches are asked for at each tick, so 14:00 sees
    // the new values, and nothing is added for 13:00.
    r.hunger = true;
    r.chime = true;
    r.tickAt(at(14, 0, 0));
    EXPECT_EQ(r.ran, (std::vector<std::string>{"save last seen", "announce 14", "satiety -1", "mood -1",
                                               "save last seen"}));
}

TEST(TimerTick, TheNextWakeUpIsTheNextSecondDivisibleByTenJustPastItsStart)
{
    struct Case {
        int second, millisecond;
        std::int64_t ms;
    };
    // The wait runs to the next multiple of ten seconds plus 20 ms. From 3.400 that is 6600 + 20 =
    // 6620, from 9.999 it is 1 + 20 = 21. At 0.019 the target is 10.020, not 0.020, hence 10001.
    for (const Case &c : {Case{3, 400, 6620}, Case{0, 0, 10020}, Case{0, 19, 10001}, Case{0, 20, 10000},
                          Case{9, 999, 21}, Case{10, 500, 9520}, Case{59, 990, 30}}) {
        DateTime now = at(12, 0, c.second);
        now.millisecond = c.millisecond;
        EXPECT_EQ(MsUntilNextTick(now), c.ms) << c.second << "." << c.millisecond;
    }
}

TEST(TimerTick, WakingOnlyWhenDueRunsEveryStepOfAnHourOnce)
{
    // A timer set each time to the next wake-up, starting at an odd moment and firing a few
    // milliseconds late each time: every ten seconds the last-seen time, the hour's chime once.
    TickRecorder r;
    r.hunger = false;
    DateTime now = at(11, 59, 57);
    now.millisecond = 345;
    int wakeUps = 0;
    while (now.hour < 13) {
        // Adds 0 to 6 ms of lateness. It does not build up, since each wait is computed from the
        // actual time: 12:00:00.020 leads to 12:00:10.021, and from there 9999 + 2 ms leads to
        // 12:00:20.022.
        const std::int64_t ms = MsUntilNextTick(now) + wakeUps % 7;
        std::int64_t serialMs = now.serialSeconds() * 1000 + now.millisecond + ms;
        // Whole seconds and the millisecond remainder are carried separately, because
        // fromSerialSeconds takes only seconds.
        now = DateTime::fromSerialSeconds(serialMs / 1000);
        now.millisecond = static_cast<int>(serialMs % 1000);
        r.tickAt(now);
        ++wakeUps;
    }
    // One hour holds 360 ten-second steps. The wake-up at 13:00:00 is ticked before the loop
    // condition sees hour 13, which adds one more.
    EXPECT_EQ(wakeUps, 360 + 1) << "from 12:00:00 to 13:00:00, both included";
    EXPECT_EQ(std::count(r.ran.begin(), r.ran.end(), "save last seen"), 361);
    EXPECT_EQ(std::count(r.ran.begin(), r.ran.end(), "announce 12"), 1);
    EXPECT_EQ(std::count(r.ran.begin(), r.ran.end(), "announce 13"), 1);
    EXPECT_EQ(r.ran.front(), "announce 12");
}

TEST(LastSeenText, IsWrittenOnATwentyFourHourClockAndReadsBack)
{
    // Covers an afternoon hour, midnight with one-digit parts, the end of a day and a year of
    // three digits.
    for (const DateTime &t : {at(14, 30, 0), at(0, 5, 9), at(23, 59, 50), DateTime{100, 1, 1, 8, 0, 0, 0}}) {
        const std::string text = LastSeenText(t);
        EXPECT_EQ(text.find(' '), std::string::npos);
        EXPECT_EQ(ParseLastSeen(text), t) << text;
    }
    EXPECT_EQ(LastSeenText(at(14, 30, 0)), "2024年05月06日14时30分00秒");
    // Values written before on a 12-hour clock, with or without the space, still read.
    EXPECT_EQ(ParseLastSeen("2024年05月06日 02时30分00秒"), at(2, 30, 0));
}

} // namespace
