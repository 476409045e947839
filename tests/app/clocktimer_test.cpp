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

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    return WaitUntilWhileHandlingEvents(done, timeoutMs);
}

class ClockTimerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication<QApplication>(); }

    void SetUp() override
    {
        FillAppPaths(context.paths, runDir.path().toStdString());
        EnsureAppDirectories(context.paths);
        config.setPath(context.paths.configFile);
        context.config = &config;
        context.screen.screenWidth = 1280;

        server.server.Get("/", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Date", "Mon, 06 May 2024 04:00:00 GMT");
        });
        server.server.Get("/rest/position", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"code":"54511"})", "application/json");
        });
        server.server.Get("/rest/weather", [this](const httplib::Request &req, httplib::Response &res) {
            stations.push_back(req.get_param_value("stationid"));
            res.set_content(R"({"data":{"real":{"station":{"province":"北京市"},"weather":{"temperature":22.5,)"
                            R"("humidity":40,"rain":0,"info":"多云"},"wind":{"direct":"东北风","power":"3级"}}}})",
                            "application/json");
        });
        server.start();
        context.config->WriteSetting(SettingKeys::TimeSource, server.url("/"));
        context.config->WriteSetting(SettingKeys::WeatherService, server.host());
        window.resize(1280, 800);
        widget->park();
    }

    DateTime now{2024, 5, 6, 12, 0, 0, 0};
    QTemporaryDir runDir;
    ConfigStore config;
    AppContext context;
    LocalServer server;
    std::vector<std::string> stations; // server thread; read after the answer arrived
    QWidget window;
    ClockWidget *widget = new ClockWidget(&window);
    ClockTimer timer{context, widget, [this] { return now; }};
};

TEST_F(ClockTimerTest, OnTheFullHourTheWidgetShowsTheWeatherAtTheTopCentreAndTheTimeIsStored)
{
    context.settings.hourlyChime = 1;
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
    EXPECT_TRUE(waitUntil([&] { return widget->x() == -384; }, 6000)) << "parked again after four seconds";
}

TEST_F(ClockTimerTest, WithTheChimeOffTheWidgetStaysParkedAndTheWeatherIsNeverAsked)
{
    context.settings.hourlyChime = 0;
    for (int minute : {0, 10, 20})
        for (int second : {0, 10}) {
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
    context.config->WriteSetting(SettingKeys::TimeSource, silent.url("/"));
    int events = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++events; });
    beat.start(20);

    QElapsedTimer elapsed;
    elapsed.start();
    DiaryState diary;
    timer.setUpDiary(diary);
    timer.catchUpSatiety(DateTime{2024, 5, 6, 11, 0, 0, 0}, 50, [](int) {});
    for (int second = 0; second < 40; second += 10) {
        now.second = second;
        timer.TimerTick();
    }
    EXPECT_LT(elapsed.elapsed(), 200) << "ticks and start-up requests return at once";
    waitUntil([] { return false; }, 1500);
    EXPECT_GE(events, 40) << "the window thread kept handling events while the request hung";
    EXPECT_EQ(silent.requests().size(), 1u) << "one request at a time, the others wait or are dropped";
}

} // namespace
