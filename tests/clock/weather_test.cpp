/*
 * Runs the weather lookup against a local HTTP server and checks both what it sends and what it
 * makes of the replies. A lookup first asks for the position, takes the station code from that
 * reply, and then requests that station's weather with a timestamp from the time source. The tests
 * replace single replies, or take away a server, to see how far the lookup gets and which fields
 * stay empty. The last ones cover the host taken from the settings and the character conversion.
 */
#include "clock/weather.h"

#include "config/configstore.h"
#include "config/settingkeys.h"
#include "testservers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The emoji has no GBK form, and the numbers mix a fraction, an integer and 0.0, so one reply
// exercises both the character replacement and the number formatting.
const std::string StationReply =
    R"({"msg":"success","code":0,"data":{"real":{"station":{"code":"54511","province":"北京市","city":"北京"},)"
    R"("weather":{"temperature":22.5,"humidity":45,"rain":0.0,"info":"晴😀"},"wind":{"direct":"东北风","power":"微风"}}}})";

// A weather service and time source on one local server. Replies are set per test; every request's
// path, query and headers are kept.
struct WeatherService {
    LocalServer local;
    std::string positionReply = R"({"code":"54511","province":"北京市"})";
    std::string stationReply = StationReply;
    // Guards the request list, since the handlers run on the server's threads.
    std::mutex mutex;
    std::vector<httplib::Request> requests;

    WeatherService()
    {
        // Each handler captures its own copy of this lambda, because the local variable is gone
        // once the constructor returns.
        auto record = [this](const httplib::Request &req) {
            std::lock_guard lock(mutex);
            requests.push_back(req);
        };
        local.server.Get("/rest/position", [this, record](const httplib::Request &req, httplib::Response &res) {
            record(req);
            res.set_content(positionReply, "application/json; charset=utf-8");
        });
        local.server.Get("/rest/weather", [this, record](const httplib::Request &req, httplib::Response &res) {
            record(req);
            res.set_content(stationReply, "application/json; charset=utf-8");
        });
        // Answers with the Date header alone and is not recorded, so the request counts in the
        // tests cover only position and weather.
        local.server.Get("/time", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Date", "Mon, 06 May 2024 06:30:00 GMT");
        });
        local.start();
    }
    WeatherReport fetch(int timeoutSeconds = 15)
    {
        return GetWeatherReportFrom(local.host(), local.url("/time"), timeoutSeconds);
    }
};

TEST(WeatherReport, TwoRequestsWithTheServiceHeaders)
{
    WeatherService service;
    WeatherReport report = service.fetch();
    EXPECT_EQ(report.province, "北京市");
    EXPECT_EQ(report.temperature, "22.5");
    EXPECT_EQ(report.humidity, "45");
    // The reply says 0.0; a whole number loses its decimal part, just as 20.0 becomes 20 in a
    // later case.
    EXPECT_EQ(report.rain, "0");
    EXPECT_EQ(report.info, "晴?") << "characters without a GBK form become ?";
    EXPECT_EQ(report.wind, "东北风 微风");

    ASSERT_EQ(service.requests.size(), 2u);
    const httplib::Request &station = service.requests[1];
    EXPECT_EQ(station.get_param_value("stationid"), "54511");
    // The time source's 06:30:00 GMT on 6 May 2024 is 1714977000 seconds after 1970, sent here in
    // milliseconds.
    EXPECT_EQ(station.get_param_value("_"), "1714977000000");
    for (const httplib::Request &req : service.requests) {
        EXPECT_EQ(req.method, "GET");
        EXPECT_EQ(req.get_header_value("Host"), service.local.host());
        EXPECT_EQ(req.get_header_value("User-Agent"),
                  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                  "Chrome/94.0.4606.61 Safari/537.36");
        EXPECT_EQ(req.get_header_value("Referer"), "http://" + service.local.host() + "/publish/forecast.html");
        EXPECT_EQ(req.get_header_value("Accept"), "*/*");
        EXPECT_EQ(req.get_header_value("Accept-Language"), "zh-cn");
        // A count of one shows that the custom header replaces a client library's default instead
        // of being sent beside it.
        EXPECT_EQ(req.get_header_value_count("User-Agent"), 1u);
        EXPECT_EQ(req.get_header_value_count("Referer"), 1u);
    }
}

TEST(WeatherReport, IncompleteOrBrokenReplies)
{
    struct Case {
        const char *name;
        std::string position;
        std::string station;
        // Filled by position: province, temperature, humidity, wind, rain, info. Wind is
        // direction, space, power, so a lookup that reached the station step leaves at least the
        // space, while one that stopped earlier leaves wind empty as well.
        WeatherReport expected;
        // Without a usable station code the lookup ends after the position request, which gives 1
        // instead of 2.
        size_t requests;
    } cases[] = {
        {"no wind power",
         R"({"code":"54511"})",
         R"({"data":{"real":{"station":{"province":"上海"},"weather":{"temperature":20.0,"humidity":"80",)"
         R"("rain":"1.5","info":"小雨"},"wind":{"direct":"南风"}}}})",
         {"上海", "20", "80", "南风 ", "1.5", "小雨"},
         2},
        {"numeric code", R"({"code":54511})", "{}", {"", "", "", " ", "", ""}, 2},
        {"no code", R"({"province":"北京"})", StationReply, {}, 1},
        {"empty code", R"({"code":""})", StationReply, {}, 1},
        {"position not JSON", "<html>busy</html>", StationReply, {}, 1},
        {"station not JSON", R"({"code":"1"})", "<html>busy</html>", {"", "", "", " ", "", ""}, 2},
        {"station cut short", R"({"code":"1"})", StationReply.substr(0, 80), {"", "", "", " ", "", ""}, 2},
        {"members of other types", R"({"code":"1"})",
         R"({"data":{"real":{"station":{"province":null},"weather":{"temperature":true,"humidity":[1,2],)"
         R"("rain":{"mm":1},"info":""},"wind":{"direct":false,"power":-3}}}})",
         {"", "真", "[1,2]", "假 -3", R"({"mm":1})", ""},
         2},
    };
    // The cut reply ends after 80 bytes, at the opening quote of the province; nothing is salvaged
    // from such a fragment. Where the JSON is whole but a type is unexpected, the value becomes
    // text: true gives 真, false 假, null an empty string, and lists or objects their compact JSON.
    for (const Case &c : cases) {
        // A new service for each case starts with an empty request list, so the count belongs to
        // this case alone.
        WeatherService service;
        service.positionReply = c.position;
        service.stationReply = c.station;
        WeatherReport r = service.fetch();
        const WeatherReport &e = c.expected;
        EXPECT_EQ(r.province, e.province) << c.name;
        EXPECT_EQ(r.temperature, e.temperature) << c.name;
        EXPECT_EQ(r.humidity, e.humidity) << c.name;
        EXPECT_EQ(r.wind, e.wind) << c.name;
        EXPECT_EQ(r.rain, e.rain) << c.name;
        EXPECT_EQ(r.info, e.info) << c.name;
        EXPECT_EQ(service.requests.size(), c.requests) << c.name;
    }
}

TEST(WeatherReport, StationCodeStaysInsideItsQueryValue)
{
    WeatherService service;
    // Unescaped, the & would start a second stationid parameter and the # would cut off the rest
    // of the URL. The server must get the whole code back as one value.
    service.positionReply = R"({"code":"54511&stationid=1#x y"})";
    service.fetch();
    ASSERT_EQ(service.requests.size(), 2u);
    EXPECT_EQ(service.requests[1].get_param_value("stationid"), "54511&stationid=1#x y");
    EXPECT_EQ(service.requests[1].get_param_value_count("stationid"), 1u);
}

TEST(WeatherReport, UnreachableOrSilentServiceGivesAnEmptyReport)
{
    // A steady clock is not moved by changes to the system time, so the limit below measures real
    // waiting.
    auto start = std::chrono::steady_clock::now();
    WeatherReport closed = GetWeatherReportFrom("127.0.0.1:" + std::to_string(ClosedPort()), "http://127.0.0.1:1/", 1);
    EXPECT_EQ(closed.province + closed.temperature + closed.humidity + closed.wind + closed.rain + closed.info, "");
    RawServer silent("");
    WeatherReport quiet = GetWeatherReportFrom("127.0.0.1:" + std::to_string(silent.port()), "http://127.0.0.1:1/", 1);
    // Empty rather than a single space: the lookup stopped at the position step.
    EXPECT_EQ(quiet.wind, "");
    // Leaves room above the one-second timeouts but fails if a lookup falls back to a much longer
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST(WeatherReport, StationRequestFailingAfterACode)
{
    // The position answers, the time source is down (the fallback time still makes a timestamp) and
    // the station request finds nothing.
    LocalServer local;
    std::string stamp;
    local.server.Get("/rest/position", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(R"({"code":"7"})", "application/json");
    });
    local.server.Get("/rest/weather", [&stamp](const httplib::Request &req, httplib::Response &res) {
        stamp = req.get_param_value("_");
        res.status = 404;
    });
    local.start();
    WeatherReport r = GetWeatherReportFrom(local.host(), "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 2);
    // Negative because the fallback time lies before 1970, by 683003 whole days of 86400000 ms
    // each. The sign has to survive into the query.
    EXPECT_EQ(stamp, "-59011459200000");
    EXPECT_EQ(r.province + r.temperature + r.humidity + r.rain + r.info, "");
    // The lone space shows that the report was still put together after the station request
    // failed.
    EXPECT_EQ(r.wind, " ");
}

TEST(WeatherReport, ServiceHostComesFromTheSettings)
{
    WeatherService service;
    auto dir = std::filesystem::temp_directory_path() / ("weather_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ConfigStore config((dir / "配置.ini").string());
    config.WriteSetting(SettingKeys::WeatherService, service.local.host());
    config.WriteSetting(SettingKeys::TimeSource, service.local.url("/time"));
    // EXPECT lets the test go on after a mismatch, so the folder is still removed below.
    EXPECT_EQ(GetWeatherReport(config).province, "北京市");
    std::filesystem::remove_all(dir);
}

TEST(ConvertCharset, DecodesAndEncodesWithDefaults)
{
    EXPECT_EQ(ConvertCharset("中文"), "\xD6\xD0\xCE\xC4");
    // A leading UTF-8 byte order mark is dropped, not turned into a character.
    EXPECT_EQ(ConvertCharset("\xEF\xBB\xBF{}"), "{}");
    // The four bytes of the emoji yield one question mark, not four.
    EXPECT_EQ(ConvertCharset("a😀b"), "a?b");
    EXPECT_EQ(ConvertCharset("\xD6\xD0", "GBK", "UTF-8"), "中");
    // An unknown charset name gives an empty result instead of the unconverted input.
    EXPECT_EQ(ConvertCharset("x", "no-such-charset", ""), "");
    EXPECT_EQ(ConvertCharset(""), "");
}

} // namespace
