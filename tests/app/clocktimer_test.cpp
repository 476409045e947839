// The one-second timer of the main window with an injected clock, against a time source and a weather
// service on 127.0.0.1: what a tick shows and stores, and that a silent server never holds the window.
#include "../clock/testservers.h"
#include "../support/testapplication.h"
#include "../support/waituntil.h"
#include "core/appcontext.h"
#include "app/runpaths.h"
#include "app/clocktimer.h"
#include "config/configstore.h"
#include "config/settingkeys.h"
#include "core/diarystate.h"
#include "diary/diary.h"
#include "windows/clockwidget.h"
#include "clock/lastseen.h"
#include "platform/filebytes.h"
#include "platform/textcodec.h"
#include "needs/attributes.h"
#include "../support/petfakes/petfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Also serves as a fixed pause: with a condition that stays false it handles events until
// timeoutMs is over, which the tests use to give an unwanted request or move the time to show up.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    return WaitUntilWhileHandlingEvents(done, timeoutMs);
}

// Each test drives the timer by hand: it sets now and monotonic, which the timer reads through the
// two lambdas, and calls TimerTick itself. SetUp points both the time source and the weather
// service at one LocalServer, whose handlers count or record what was asked. Answers come back
// through the event loop, so a test has to call waitUntil before it looks at the widget or the
// stored time.
class ClockTimerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    void SetUp() override
    {
        FillAppPaths(context.paths, runDir.path().toStdString());
        EnsureAppDirectories(context.paths);
        config.setPath(context.paths.configFile);
        context.config = &config;
        // Decides where the shown widget lands: (1280 - 384) / 2 = 448, the x the tests wait for,
        // where 384 is how far left of the window the parked widget lies.
        context.screen.screenWidth = 1280;

        server.server.Get("/", [this](const httplib::Request &, httplib::Response &res) {
            ++timeRequests;
            // The time travels in the Date header alone and the body stays empty. 04:00:00 GMT is
            // 12:00:00 at eight hours east, the same as the initial value of now.
            res.set_header("Date", "Mon, 06 May 2024 04:00:00 GMT");
        });
        server.server.Get("/rest/position", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"code":"54511"})", "application/json");
        });
        server.server.Get("/rest/weather", [this](const httplib::Request &req, httplib::Response &res) {
            // Runs on the server's thread without a lock, so a test may read stations and stamps
            // only once the effect of the answer is visible.
            stations.push_back(req.get_param_value("stationid"));
            stamps.push_back(req.get_param_value("_"));
            res.set_content(R"({"data":{"real":{"station":{"province":"北京市"},"weather":{"temperature":22.5,)"
                            R"("humidity":40,"rain":0,"info":"多云"},"wind":{"direct":"东北风","power":"3级"}}}})",
                            "application/json");
        });
        server.start();
        // Needs the running server for its address, and must come before the first tick, which may
        // already send a request.
        context.config->WriteSetting(SettingKeys::TimeSource, server.url("/"));
        context.config->WriteSetting(SettingKeys::WeatherService, server.host());
        window.resize(1280, 800);
        widget->park();
    }

    // Ticks at second s of the minute that starts at minute, the monotonic clock one second on from
    // the previous tick.
    void tickAt(int minute, int second)
    {
        // Only minute and second change and the hour stays, so a test that crosses an hour has to
        // set now itself.
        now.minute = minute;
        now.second = second;
        // In milliseconds. The time kept from the network advances by this clock, not by now;
        // without the step every later stored time would repeat the first one.
        monotonic += 1000;
        timer.TimerTick();
    }
    std::string diaryText() const
    {
        // The diary is stored as GBK and compared as UTF-8. A file that cannot be read gives an
        // empty text, so callers check for an expected entry before they compare.
        return TextCodec::gbkToUtf8(FileBytes::read(context.paths.binDir + "/日记.txt").value_or(""));
    }

    DateTime now{2024, 5, 6, 12, 0, 0, 0};
    std::atomic<std::int64_t> monotonic{1'000'000};
    std::atomic<int> timeRequests{0}; // server thread
    QTemporaryDir runDir;
    ConfigStore config;
    AppContext context;
    LocalServer server;
    std::vector<std::string> stations, stamps; // server thread; read after the answer arrived
    QWidget window;
    // Owned by window through Qt's parent link, so it is not deleted here.
    ClockWidget *widget = new ClockWidget(&window);
    // Declared last so that it is destroyed first, while the widget, the server, the context and
    // the config it works with still exist.
    ClockTimer timer{context, widget, [this] { return now; }, [this] { return monotonic.load(); }};
};

TEST_F(ClockTimerTest, OnTheFullHourTheWidgetShowsTheWeatherAtTheTopCentreAndTheTimeIsStored)
{
    context.settings.hourlyChime = 1;
    // One tick is enough: now stands at 12:00:00, which is both a full hour and a second divisible
    // by ten.
    timer.TimerTick();
    ASSERT_TRUE(waitUntil([&] { return widget->x() == 448; })) << "at the top centre once the weather came";
    EXPECT_EQ(widget->label("小工具_报时_时间")->text(), QStringLiteral("12:00"));
    EXPECT_EQ(widget->label("小工具_天气_城市")->text(), QStringLiteral("北京市"));
    EXPECT_EQ(widget->label("小工具_天气_温度")->text(), QStringLiteral("22.5度"));
    EXPECT_EQ(widget->label("小工具_天气_风向")->text(), QStringLiteral("东北风 3级"));
    EXPECT_EQ(stations, std::vector<std::string>{"54511"});
    ASSERT_TRUE(waitUntil([&] { return !context.config->ReadAttribute(SettingKeys::LastTime).empty(); }));
    EXPECT_EQ(context.config->ReadAttribute(SettingKeys::LastTime), "2024年05月06日12时00分00秒")
        << "the server's time plus eight hours, on a 24-hour clock";
    // The limit of six seconds leaves two to spare over the four the widget stays.
    EXPECT_TRUE(waitUntil([&] { return widget->x() == -384; }, 6000)) << "parked again after four seconds";
}

TEST_F(ClockTimerTest, WithTheChimeOffTheWidgetStaysParkedAndTheWeatherIsNeverAsked)
{
    context.settings.hourlyChime = 0;
    for (int minute : {0, 10, 20})
        for (int second : {0, 10}) {
            // Minute 0 with second 0 is the full hour that would bring the weather with the chime
            // on; the other ticks cover later tens of minutes and seconds.
            now.minute = minute;
            now.second = second;
            timer.TimerTick();
            waitUntil([] { return false; }, 100);
        }
    EXPECT_TRUE(waitUntil([&] { return !context.config->ReadAttribute(SettingKeys::LastTime).empty(); }))
        << "the last-seen time is saved regardless";
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(widget->pos(), QPoint(-384, 2));
    EXPECT_TRUE(stations.empty());
}

TEST_F(ClockTimerTest, ASilentTimeSourceNeverHoldsTheWindowThread)
{
    RawServer silent(""); // takes the request and never answers
    // Replaces the address written in SetUp before anything has been asked, so the first request
    // already goes to the silent server.
    context.config->WriteSetting(SettingKeys::TimeSource, silent.url("/"));
    int events = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++events; });
    // A beat every 20 ms gives about 75 in the 1500 ms below; asking for 40 leaves room for a slow
    // machine but still fails if the thread is blocked for long.
    beat.start(20);

    QElapsedTimer elapsed;
    elapsed.start();
    DiaryState diary;
    timer.setUpDiary(diary);
    timer.catchUpSatiety(DateTime{2024, 5, 6, 11, 0, 0, 0}, 50);
    // Ticks at seconds 0, 10, 20 and 30, each one due for a store, on top of the two start-up
    // calls that want the time as well.
    for (int second = 0; second < 40; second += 10) {
        now.second = second;
        timer.TimerTick();
    }
    EXPECT_LT(elapsed.elapsed(), 200) << "ticks and start-up requests return at once";
    waitUntil([] { return false; }, 1500);
    EXPECT_GE(events, 40) << "the window thread kept handling events while the request hung";
    EXPECT_EQ(silent.requests().size(), 1u) << "one request at a time, the others wait or are dropped";
}

TEST_F(ClockTimerTest, TheTimeSourceIsAskedOnceWhileTheLastSeenTimeIsStoredEveryTenSeconds)
{
    now = DateTime{2024, 5, 6, 9, 30, 0, 0}; // the local clock runs in another zone than the network's
    timer.TimerTick();
    ASSERT_TRUE(waitUntil([&] { return timer.networkTime().firstSyncEnded(); }));
    EXPECT_EQ(context.config->ReadAttribute(SettingKeys::LastTime), "2024年05月06日12时00分00秒")
        << "the write that fell due during the first request, made when it ended";

    for (int s = 1; s <= 300; ++s) {
        // Second 61 becomes 09:31:01 and second 300 becomes 09:35:00. Both clocks began at second
        // 0, so the local and the kept time reach the tens together.
        tickAt(30 + s / 60, s % 60);
        if (s % 10 == 0) {
            const DateTime kept = DateTime{2024, 5, 6, 12, 0, 0, 0}.addSeconds(s);
            // Checked right after the tick with no events handled between: once a network time is
            // kept, the store happens within the tick.
            ASSERT_EQ(context.config->ReadAttribute(SettingKeys::LastTime), LastSeenText(kept)) << "second " << s;
        }
    }
    waitUntil([] { return false; }, 200); // a request sent now would have been taken by the server
    EXPECT_EQ(timeRequests.load(), 1) << "five minutes of ticks, one request";
}

TEST_F(ClockTimerTest, StartedItAsksTheTimeAtOnceThenSleepsUntilTheNextSecondDivisibleByTen)
{
    now.second = 3;
    now.millisecond = 400;
    timer.start();
    ASSERT_TRUE(waitUntil([&] { return timer.networkTime().firstSyncEnded(); }));
    EXPECT_EQ(timeRequests.load(), 1);
    // The injected clocks stand still: 6.6 s to second 10, less what the request took in real time.
    EXPECT_LE(timer.msUntilWake(), 6620);
    // The wait starts at 6.6 s, so the request may use up to 1.6 s of real time before this fails.
    EXPECT_GT(timer.msUntilWake(), 5000) << "woken before anything is due";
    EXPECT_EQ(context.config->ReadAttribute(SettingKeys::LastTime), "") << "a tick before its second";
}

TEST_F(ClockTimerTest, TheWeatherIsStampedWithTheKeptTimeWithoutAskingTheTimeSource)
{
    context.settings.hourlyChime = 1;
    const DateTime start{2024, 5, 6, 12, 59, 0, 0};
    now = start;
    timer.TimerTick();
    ASSERT_TRUE(waitUntil([&] { return timer.networkTime().firstSyncEnded(); }));
    for (int s = 1; s <= 60; ++s) {
        // addSeconds carries into the hour: the last step is 13:00:00 on the local clock while the
        // kept time is only 12:01:00. The weather arriving then shows that the local clock decides
        // the full hour.
        now = start.addSeconds(s);
        monotonic += 1000;
        timer.TimerTick();
    }
    ASSERT_TRUE(waitUntil([&] { return widget->x() == 448; })) << "the weather came on the full hour";
    EXPECT_EQ(stamps, std::vector<std::string>{"1714968060000"})
        << "Mon, 06 May 2024 04:01:00 GMT: the answer of a minute before, kept";
    EXPECT_EQ(timeRequests.load(), 1);
}

// A time source that gives no usable time: nothing on 127.0.0.1's port, or a year past 9999 in Beijing.
enum class NoTime { Offline, Year9999 };

class ClockTimerWithoutNetworkTime : public ClockTimerTest, public testing::WithParamInterface<NoTime> {};

TEST_P(ClockTimerWithoutNetworkTime, TheLocalClockDatesTheDiaryAndTheLastSeenTimeAndNothingIsLost)
{
    // An earlier start of the same day, with the network's time.
    DiaryState first;
    bool written = false;
    timer.setUpDiary(first, [&] { written = true; });
    ASSERT_TRUE(waitUntil([&] { return written; }));
    const std::string before = diaryText();
    // Stops here if no entry was written; otherwise the comparison further down could pass on two
    // empty texts.
    ASSERT_NE(before.find("\"日期\":\"2024年05月06日\""), std::string::npos) << before;

    // Started again that day (a local clock in a zone where it is still morning) without a network time.
    LocalServer year9999;
    year9999.server.Get("/", [](const httplib::Request &, httplib::Response &res) {
        // Eight hours later this is 04:00 on 1 January 10000, a year that no longer fits four
        // digits.
        res.set_header("Date", "Fri, 31 Dec 9999 20:00:00 GMT");
    });
    year9999.start();
    context.config->WriteSetting(SettingKeys::TimeSource, GetParam() == NoTime::Offline
                                                              ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"
                                                              : year9999.url("/"));
    // Another hour but the same date as the entry already written, so the second start must find
    // its day present.
    now = DateTime{2024, 5, 6, 9, 30, 0, 0};
    // A fresh timer, since the fixture's one already holds a network time from the first start.
    ClockTimer again{context, widget, [this] { return now; }, [this] { return monotonic.load(); }};
    DiaryState second;
    written = false;
    again.setUpDiary(second, [&] { written = true; });
    ASSERT_TRUE(waitUntil([&] { return written; }));
    EXPECT_EQ(diaryText(), before) << "no other entry, no story line used, nothing dated 0100 or \"\"";
    EXPECT_EQ(DiaryEntryCount(second), 2);

    // Seconds 0 and 10 are both due; the later store replaces the earlier one, hence 09:30:10
    // below.
    for (int s = 0; s <= 10; ++s) {
        now.second = s;
        monotonic += 1000;
        again.TimerTick();
    }
    EXPECT_EQ(context.config->ReadAttribute(SettingKeys::LastTime), "2024年05月06日09时30分10秒")
        << "the local clock, never the fallback time nor an empty text";
}

INSTANTIATE_TEST_SUITE_P(Sources, ClockTimerWithoutNetworkTime, testing::Values(NoTime::Offline, NoTime::Year9999));

TEST(ClockTimerCatchUp, ALateCatchUpKeepsTheMealThePetAteMeanwhile)
{
    EnsureTestApplication<QApplication>();
    PetWorld w;
    Pet &pet = w.addPet(10, 10);
    pet.satiety = 60;

    // The time source holds its answer until the pet has eaten.
    std::mutex mutex;
    std::condition_variable released;
    bool answer = false;
    LocalServer slow;
    slow.server.Get("/", [&](const httplib::Request &, httplib::Response &res) {
        std::unique_lock lock(mutex);
        // The condition covers a release that comes before the wait begins, and the ten-second
        // limit lets the server's thread finish even if the test stops early.
        released.wait_for(lock, std::chrono::seconds(10), [&] { return answer; });
        res.set_header("Date", "Mon, 06 May 2024 04:01:00 GMT");
    });
    slow.start();
    w.config.WriteSetting(SettingKeys::TimeSource, slow.url("/"));

    QWidget window;
    std::atomic<std::int64_t> monotonic{0};
    ClockTimer timer{w.context, new ClockWidget(&window), [] { return DateTime{2024, 5, 6, 12, 0, 5, 0}; },
                     [&] { return monotonic.load(); }};
    // Stored at start: 60, last seen at 11:00, an hour before the start.
    timer.catchUpSatiety(DateTime{2024, 5, 6, 11, 0, 0, 0}, 60);
    // Eats while the request is still held back: 60 + 10 = 70, the value the catch-up has to start
    // from instead of the 60 it was given.
    ChangeSatiety(w.context, 10);
    ASSERT_EQ(w.ui.satietyTexts.back(), "70%");
    // The next text beyond this count is the catch-up's, which tells it apart from the 70% already
    // shown.
    const size_t shown = w.ui.satietyTexts.size();
    // Must move before the answer is released. The answer says 12:01:00, and less this minute the
    // start was at 12:00:00: sixty minutes after 11:00, so six tens and 70 - 6 = 64. Without
    // taking the minute off, a seventh would have started.
    monotonic += 60'000; // the answer comes a minute after the start
    {
        std::lock_guard lock(mutex);
        answer = true;
    }
    released.notify_all();
    ASSERT_TRUE(waitUntil([&] { return w.ui.satietyTexts.size() > shown; }));
    EXPECT_EQ(w.ui.satietyTexts.back(), "64%") << "70 less the six started ten minutes from 11:00 to the start";
    EXPECT_EQ(pet.satiety, 70);
}

} // namespace
