// The real program with its time source and weather service on 127.0.0.1 and its clock set by
// libfaketime: the widget on the full hour, the stored last-seen time, the diary frame, and a pet that
// can still be dragged while the time source never answers.
#include "../clock/testservers.h"
#include "programfixture.h"

#include <QColor>

namespace {

using namespace programtest;

const QColor ClockBackground(0xee, 0xf6, 0xff);
const QColor DiaryBackground(0xff, 0xf8, 0xe7);
constexpr int ClockLeft = ScreenWidth / 2 - 384 / 2;

class ClockDiaryTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        startDisplay(false);
        notFirstStart();
    }

    // Starts the program with its clock at localTime (UTC), running on from there.
    void startAt(const char *localTime)
    {
        QProcessEnvironment utc;
        utc.insert("TZ", "UTC");
        startUnderFakeTime(QStringLiteral("@") + localTime, utc);
    }

    static bool colourAt(const QImage &shot, int x, int y, const QColor &colour)
    {
        return shot.pixelColor(x, y).rgb() == colour.rgb();
    }

    // Whether area holds text: pixels much darker than the background around them.
    static bool hasText(const QImage &shot, QRect area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 120)
                    return true;
        return false;
    }
};

TEST_F(ClockDiaryTest, TheFullHourShowsTheWeatherAndTheDiaryPages)
{
    LocalServer server;
    std::atomic<int> stationRequests{0}, timeRequests{0};
    server.server.Get("/", [&](const httplib::Request &, httplib::Response &res) {
        ++timeRequests;
        res.set_header("Date", "Mon, 06 May 2024 04:00:00 GMT");
    });
    server.server.Get("/rest/position", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(R"({"code":"54511"})", "application/json");
    });
    server.server.Get("/rest/weather", [&](const httplib::Request &req, httplib::Response &res) {
        if (req.get_param_value("stationid") == "54511")
            ++stationRequests;
        res.set_content(R"({"data":{"real":{"station":{"province":"北京市"},"weather":{"temperature":22.5,)"
                        R"("humidity":40,"rain":0,"info":"多云"},"wind":{"direct":"东北风","power":"3级"}}}})",
                        "application/json");
    });
    server.start();
    config.WriteSetting("时间源", server.url("/"));
    config.WriteSetting("天气服务", server.host());
    config.WriteSetting("整点报时", "1");
    // Far enough before the hour that a slow start (the sanitizer build) still has its timer running
    // when the hour comes: a missed second 0 is not made up.
    startAt("2024-05-06 11:59:35");

    // On the full hour the widget slides to the top centre with the weather.
    QImage shot;
    ASSERT_TRUE(waitFor([&] {
        shot = screenshot().convertToFormat(QImage::Format_RGB32);
        return colourAt(shot, ClockLeft + 250, 62, ClockBackground);
    }, 60s)) << "the widget at the top centre";
    EXPECT_EQ(stationRequests.load(), 1);
    EXPECT_TRUE(hasText(shot, {ClockLeft + 8, 2 + 48, 72, 32})) << "the province";
    EXPECT_TRUE(hasText(shot, {ClockLeft + 56, 2 + 80, 56, 24})) << "the temperature";
    EXPECT_FALSE(colourAt(shot, 5, 62, ClockBackground)) << "nothing of it is left at the left edge";
    EXPECT_TRUE(waitFor([&] {
        return !colourAt(screenshot().convertToFormat(QImage::Format_RGB32), ClockLeft + 250, 62, ClockBackground);
    }, 8s)) << "parked again after four seconds";

    // The last-seen time: the server's time plus eight hours, on a 24-hour clock.
    EXPECT_TRUE(waitFor([&] {
        return config.ReadAttribute("最后时间").starts_with("2024年05月06日12时00分");
    }, 15s)) << config.ReadAttribute("最后时间");

    EXPECT_EQ(timeRequests.load(), 1) << "asked at start; the weather and the last-seen times use the kept time";

    // The diary was written with the network's date.
    const std::string diary = TextCodec::gbkToUtf8(FileBytes::read((m_runDir / "bin" / "日记.txt").string()).value_or(""));
    EXPECT_NE(diary.find("\"日期\":\"2024年05月06日\""), std::string::npos) << diary;

    // A press on the diary picture at the left end of the ground opens the frame on the newest entry.
    xdotool({"mousemove", "32", QString::number(ScreenHeight - 32), "click", "1"});
    ASSERT_TRUE(waitFor([&] {
        shot = screenshot().convertToFormat(QImage::Format_RGB32);
        return colourAt(shot, 600 + 100, 32 + 20, DiaryBackground);
    })) << "the diary frame is open";
    const QRect mainLine(600 + 8 + 264, 32 + 32 + 48, 200, 192);
    const QImage newest = shot.copy(mainLine);
    EXPECT_TRUE(hasText(shot, mainLine));

    // Previous goes to the first entry and hides itself there.
    xdotool({"mousemove", QString::number(600 + 192), QString::number(32 + 20), "click", "1"});
    ASSERT_TRUE(waitFor([&] {
        shot = screenshot().convertToFormat(QImage::Format_RGB32);
        return shot.copy(mainLine) != newest;
    })) << "another page";
    EXPECT_TRUE(hasText(shot, mainLine));
    EXPECT_TRUE(colourAt(shot, 600 + 192, 32 + 20, DiaryBackground)) << "no previous button on the first entry";

    // "关闭日记" closes it.
    xdotool({"mousemove", QString::number(600 + 260), QString::number(32 + 20), "click", "1"});
    EXPECT_TRUE(waitFor([&] {
        return !colourAt(screenshot().convertToFormat(QImage::Format_RGB32), 600 + 100, 32 + 20, DiaryBackground);
    }));
}

TEST_F(ClockDiaryTest, OfflineTheLocalClockDatesTheDayAndTheFallbackTimeIsNeverStored)
{
    const auto diaryBytes = [this] { return FileBytes::read((m_runDir / "bin" / "日记.txt").string()).value_or(""); };
    const auto lastSeen = [this] { return config.ReadAttribute("最后时间"); };

    // In the morning with the network: one request while the last-seen time is stored every ten seconds.
    LocalServer server;
    std::atomic<int> timeRequests{0};
    server.server.Get("/", [&](const httplib::Request &, httplib::Response &res) {
        ++timeRequests;
        res.set_header("Date", "Mon, 06 May 2024 01:00:00 GMT");
    });
    server.start();
    config.WriteSetting("时间源", server.url("/"));
    startAt("2024-05-06 09:00:00");
    ASSERT_TRUE(waitFor([&] { return lastSeen().starts_with("2024年05月06日09时00分2"); }, 60s)) << lastSeen();
    EXPECT_EQ(timeRequests.load(), 1);
    const std::string morning = diaryBytes();
    ASSERT_NE(TextCodec::gbkToUtf8(morning).find("\"日期\":\"2024年05月06日\""), std::string::npos);
    m_program.kill();
    ASSERT_TRUE(m_program.waitForFinished(5000));

    // In the afternoon of the same day without it: the local clock dates the day and the last seen.
    config.WriteSetting("时间源", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    startAt("2024-05-06 15:00:00");
    EXPECT_TRUE(waitFor([&] { return lastSeen().starts_with("2024年05月06日15时00分"); }, 60s)) << lastSeen();
    EXPECT_EQ(TextCodec::gbkToUtf8(diaryBytes()), TextCodec::gbkToUtf8(morning)) << "no other entry, no story line used";
}

TEST_F(ClockDiaryTest, APetCanBeDraggedWhileTheTimeSourceNeverAnswers)
{
    RawServer silent(""); // takes every request and never answers
    config.WriteSetting("时间源", silent.url("/"));
    config.WriteAttribute("饱食", "60");
    config.WriteAttribute("最后时间", "2024年05月06日11时00分00秒"); // a catch-up request at start
    config.WriteSetting("整点报时", "1");
    startProgram(m_program, sittingAt(400));

    ASSERT_TRUE(waitFor([&] { return !silent.requests().empty(); })) << "a request hangs at the time source";
    const QPoint target(ScreenWidth / 2, ScreenHeight / 3);
    const QRect carried = carryPetTo(target);
    EXPECT_TRUE(carried.contains(target)) << "the pet follows the cursor while the request hangs";
    xdotool({"mouseup", "1"});
    EXPECT_EQ(silent.requests().size(), 1u) << "the requests that fell due meanwhile did not pile up";
}

} // namespace
