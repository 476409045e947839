/*
 * Covers the clock from calendar arithmetic and text styles up to fetching the time over HTTP and
 * charging satiety for an absence. The pure functions are checked with tables of fixed times, the
 * fetching ones against servers on the loopback address. Network times are Beijing time, eight
 * hours ahead of the GMT in the Date header. A failed fetch gives one fixed fallback time, which
 * later steps must recognise and not measure from.
 */
#include "clock/absence.h"
#include "clock/datetime.h"
#include "clock/formatdatetime.h"
#include "clock/networktime.h"
#include "clock/weather.h"

#include "config/configstore.h"
#include "config/settingkeys.h"
#include "testservers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Fills the fields unchecked, so a test can also build impossible times such as 30 February.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.millisecond = ms;
    return t;
}

TEST(DateTimeFields, ClampedSerialAndArithmetic)
{
    EXPECT_EQ(DateTime::clamped(0, 0, 0, 0, 0, 0), at(100, 1, 1));
    EXPECT_EQ(DateTime::clamped(20000, 13, 40, 24, 60, 61), at(9999, 12, 31, 23, 59, 59));
    // The day is limited by the length of the month in that year, so 31 February becomes the 28th
    // in 2023 and the 29th in 2024.
    EXPECT_EQ(DateTime::clamped(2023, 2, 31, -1, 5, 6), at(2023, 2, 28, 0, 5, 6));
    EXPECT_EQ(DateTime::clamped(2024, 2, 31, 1, 2, 3), at(2024, 2, 29, 1, 2, 3));

    // The serial counts seconds from 1970 with the fields taken as they stand; no time zone is
    // applied.
    EXPECT_EQ(at(2024, 5, 6, 6, 30).serialSeconds(), 1714977000);
    EXPECT_EQ(at(1970, 1, 1).serialSeconds(), 0);
    // Negative serials must round down to the previous day; plain division towards zero would give
    // negative hours here.
    EXPECT_EQ(DateTime::fromSerialSeconds(-1), at(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(at(2023, 12, 31, 20).addSeconds(8 * 3600), at(2024, 1, 1, 4));
    EXPECT_EQ(at(2024, 2, 28, 23).addSeconds(3600), at(2024, 2, 29));
    // 2100 is divisible by 100 but not by 400, so it has no 29 February.
    EXPECT_EQ(at(2100, 2, 28, 23).addSeconds(3600), at(2100, 3, 1));
    EXPECT_EQ(at(2024, 5, 6, 1, 2, 3, 456).addSeconds(1).millisecond, 456);

    EXPECT_TRUE(at(2024, 2, 29).isValid());
    EXPECT_FALSE(at(2023, 2, 29).isValid());
    EXPECT_FALSE(at(2023, 13, 1).isValid());
    EXPECT_FALSE(at(2023, 1, 1, 24).isValid());
    EXPECT_TRUE(DateTime::currentLocal().isValid());
}

TEST(FormatDateTime, EveryStyleAndPart)
{
    const DateTime t = at(2024, 5, 6, 14, 30, 0);
    struct Case {
        int style;
        int part;
        const char *h24;
        const char *h12;
    } cases[] = {
        {0, 0, "2024年05月06日 14时30分00秒", "2024年05月06日 02时30分00秒"},
        {0, 1, "2024年05月06日", "2024年05月06日"},
        {0, 2, "05月06日", "05月06日"},
        {0, 3, "14时30分00秒", "02时30分00秒"},
        {0, 4, "14时30分", "02时30分"},
        {0, 5, "30分00秒", "30分00秒"},
        {1, 0, "2024-05-06 14:30:00", "2024-05-06 02:30:00"},
        {1, 1, "2024-05-06", "2024-05-06"},
        {1, 2, "05-06", "05-06"},
        {1, 4, "14:30", "02:30"},
        {1, 5, "30:00", "30:00"},
        {2, 0, "2024/05/06 14/30/00", "2024/05/06 02/30/00"},
        {2, 2, "05/06", "05/06"},
        {3, 0, "20240506143000", "20240506023000"},
        {3, 1, "20240506", "20240506"},
        {3, 3, "143000", "023000"},
        {3, 5, "3000", "3000"},
        {7, 0, "2024年05月06日 14时30分00秒", "2024年05月06日 02时30分00秒"},
        {-1, 3, "14时30分00秒", "02时30分00秒"},
    };
    // Styles outside the known ones, 7 and -1 here, fall back to style 0. The 12-hour form carries
    // no morning or afternoon mark, so 14 prints as plain 02.
    for (const Case &c : cases) {
        EXPECT_EQ(FormatDateTime(t, c.style, c.part, true), c.h24) << c.style << "/" << c.part;
        EXPECT_EQ(FormatDateTime(t, c.style, c.part, false), c.h12) << c.style << "/" << c.part;
    }
}

TEST(FormatDateTime, TwelveHourClockEdgesAndInvalidTimes)
{
    // Midnight and noon both print as 12 on the 12-hour clock, never as 00.
    EXPECT_EQ(FormatDateTime(at(2024, 5, 6, 0, 5, 9), 1, 3, false), "12:05:09");
    EXPECT_EQ(FormatDateTime(at(2024, 5, 6, 12, 5, 9), 1, 3, false), "12:05:09");
    EXPECT_EQ(FormatDateTime(at(2024, 5, 6, 0, 5, 9), 1, 3, true), "00:05:09");
    EXPECT_EQ(FormatDateTime(FallbackNetworkTime(), 0, 0, true), "0100年01月01日 08时00分00秒");
    EXPECT_EQ(FormatDateTime(at(2023, 2, 30), 0, 0, true), "");
    // The hour form is left to the default argument, so only the date and the space are compared.
    // That is 18 bytes, not characters: eight digits, three signs of three bytes each in UTF-8,
    // and the space.
    EXPECT_EQ(FormatDateTime(at(2024, 5, 6), 0, 0).substr(0, 18), "2024年05月06日 ");
}

TEST(NetworkTimeParse, HttpDatesBecomeBeijingTime)
{
    struct Case {
        const char *text;
        DateTime expected;
    } cases[] = {
        {" Mon, 06 May 2024 06:30:00 GMT", at(2024, 5, 6, 14, 30)},
        {"Mon, 06 May 2024 20:00:01 GMT", at(2024, 5, 7, 4, 0, 1)},
        {" Sun, 31 Dec 2023 16:00:00 GMT ", at(2024, 1, 1, 0, 0)},
        {" Thu, 29 Feb 2024 23:59:59 GMT", at(2024, 3, 1, 7, 59, 59)},
        {"", at(100, 1, 1, 8)},
        {" not a date", at(100, 1, 1, 8)},
    };
    // The eight hours can carry into the next day, month or year: 20:00:01 GMT on 6 May is
    // 04:00:01 on 7 May. Text that is no date gives the year 100 at 08:00.
    for (const Case &c : cases)
        EXPECT_EQ(HttpDateToBeijingTime(c.text), c.expected) << c.text;
    EXPECT_EQ(FallbackNetworkTime(), at(100, 1, 1, 8));
}

// A server whose HEAD / answers with the given Date header (none when empty), counting requests.
struct DateServer {
    LocalServer local;
    std::atomic<int> heads{0};
    explicit DateServer(std::string date)
    {
        // cpp-httplib answers HEAD through the GET route.
        local.server.Get("/", [this, date](const httplib::Request &req, httplib::Response &res) {
            // Adds one for HEAD and nothing for GET, so the count also proves which method was
            // used.
            heads += req.method == "HEAD";
            if (!date.empty())
                res.set_header("Date", date);
        });
        local.start();
    }
};

TEST(NetworkTimeFetch, DateHeaderOfAHeadRequest)
{
    DateServer server("Mon, 06 May 2024 06:30:00 GMT");
    EXPECT_EQ(NetworkTimeFrom(server.local.url("/")), at(2024, 5, 6, 14, 30));
    EXPECT_EQ(server.heads, 1);

    DateServer noDate("");
    EXPECT_EQ(NetworkTimeFrom(noDate.local.url("/")), FallbackNetworkTime());

    auto start = std::chrono::steady_clock::now();
    // Nothing listens on this port, so the connection fails and the fallback comes back.
    EXPECT_EQ(NetworkTimeFrom("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"), FallbackNetworkTime());
    RawServer silent("");
    // The silent server accepts and never replies, so only the one-second time-out passed here can
    // end the call. The bound below covers both failures together.
    EXPECT_EQ(NetworkTimeFrom(silent.url("/"), 1), FallbackNetworkTime());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

class ConfiguredClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep the directories of parallel runs apart, so one test's
        // clean-up cannot delete another's settings.
        m_dir = std::filesystem::temp_directory_path() /
                ("clock_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        config.setPath((m_dir / "配置.ini").string());
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    ConfigStore config;

private:
    std::filesystem::path m_dir;
};

TEST_F(ConfiguredClock, TimeSourceComesFromTheSettings)
{
    // Nothing has been written to the settings yet, so both lookups must return their defaults.
    EXPECT_EQ(TimeSourceUrl(config), SettingKeys::DefaultTimeSource);
    EXPECT_EQ(WeatherServiceHost(config), SettingKeys::DefaultWeatherService);

    DateServer server("Mon, 06 May 2024 06:30:00 GMT");
    config.WriteSetting(SettingKeys::TimeSource, server.local.url("/"));
    std::string url;
    // The string is empty on entry, so the address comes from the settings and is written back to
    // the caller.
    EXPECT_EQ(NetworkTime(config, &url), at(2024, 5, 6, 14, 30));
    EXPECT_EQ(url, server.local.url("/"));
    EXPECT_EQ(NetworkTime(config), at(2024, 5, 6, 14, 30));

    DateServer other("Tue, 07 May 2024 06:30:00 GMT");
    url = other.local.url("/");
    // A filled string overrides the settings. The first server's count therefore stays at the two
    // earlier calls.
    EXPECT_EQ(NetworkTime(config, &url), at(2024, 5, 7, 14, 30));
    EXPECT_EQ(server.heads, 2);
}

TEST(SatietyAfterAbsence, OnePointPerStartedTenMinutes)
{
    const DateTime now = at(2024, 5, 6, 14, 30);
    struct Case {
        int satiety;
        std::int64_t absentSeconds;
        int expected;
    } cases[] = {
        {50, 2 * 3600 + 5 * 60, 37}, {50, 25 * 3600, 0}, {50, 30 * 60, 47},  {50, 5 * 60, 49},
        {50, 59, 50},                {50, 0, 50},        {50, 86400, 0},     {50, 86399, 0},
        {1, 20 * 60, 0},             {100, 9 * 60, 99},  {0, 60, 0},         {50, -(2 * 3600 + 5 * 60), 37},
    };
    // An absence of 2 h 5 min is 125 minutes, twelve full tens and a started one, so 50 drops by
    // 13 to 37. Less than a minute costs nothing, and the result stops at 0. A negative absence
    // puts the last-seen time in the future and costs as much as the same span in the past.
    for (const Case &c : cases)
        EXPECT_EQ(SatietyAfterAbsenceAt(now.addSeconds(-c.absentSeconds), c.satiety, now), c.expected)
            << c.satiety << " after " << c.absentSeconds << " s";
    // The fallback on either side means that no real time is known, so satiety stays unchanged
    // instead of dropping for centuries of absence.
    EXPECT_EQ(SatietyAfterAbsenceAt(FallbackNetworkTime(), 50, now), 50);
    EXPECT_EQ(SatietyAfterAbsenceAt(now, 50, FallbackNetworkTime()), 50) << "offline now: nothing measured";
}

TEST_F(ConfiguredClock, SatietyAfterAbsenceAsksTheTimeSource)
{
    DateServer server("Mon, 06 May 2024 06:30:00 GMT");
    config.WriteSetting(SettingKeys::TimeSource, server.local.url("/"));
    // From 12:25 to the server's 14:30 Beijing time is 125 minutes, hence 13 points. With the
    // closed port below, the fetch yields the fallback and nothing is deducted.
    EXPECT_EQ(SatietyAfterAbsence(config, at(2024, 5, 6, 12, 25), 50), 37);
    config.WriteSetting(SettingKeys::TimeSource, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    EXPECT_EQ(SatietyAfterAbsence(config, at(2024, 5, 6, 12, 25), 50), 50);
}

TEST(MillisecondTimestamp, UnixMillisecondsOfABeijingTime)
{
    // Takes the eight hours off again: 14:30 in Beijing is 06:30 GMT, or 1714977000 seconds,
    // followed by the milliseconds as three digits.
    EXPECT_EQ(MillisecondTimestamp(at(2024, 5, 6, 14, 30)), "1714977000000");
    EXPECT_EQ(MillisecondTimestamp(at(2024, 5, 6, 14, 30, 0, 7)), "1714977000007");
    // Zero seconds and the three-digit milliseconds are joined as text, so the epoch reads 0000
    // and not 0.
    EXPECT_EQ(MillisecondTimestamp(at(1970, 1, 1, 8)), "0000");
    EXPECT_EQ(MillisecondTimestamp(FallbackNetworkTime()), "-59011459200000");
}

} // namespace
