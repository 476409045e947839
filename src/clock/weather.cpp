/*
 * Fetches the current weather in two HTTP requests, first for the station code and then for that
 * station's observations, and fills a WeatherReport from the second reply. The three report
 * functions differ only in where the host and the time for the second request come from;
 * reportFrom does the work for all of them. Replies are parsed as GBK text, and the report's
 * fields are turned back into UTF-8 as they are read out.
 */
#include "clock/weather.h"

#include "config/configstore.h"
#include "config/settingkeys.h"
#include "clock/httprequest.h"
#include "clock/networktime.h"
#include "diary/jsondoc.h"
#include "platform/textcodec.h"

#include <cstdio>
#include <functional>

namespace {

std::string serviceHeaders(const std::string &host)
{
    return "Host: " + host + "\r\n" +
           "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/94.0.4606.61 Safari/537.36\r\n" +
           "Referer: http://" + host + "/publish/forecast.html\r\n";
}

// The station code comes from the network: percent-encode everything but unreserved characters so
// it can only ever be the value of its query key.
std::string queryValue(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Without the cast, a byte above 0x7F could be negative where char is signed, and the
        // shift below would index before the table. Byte 0xE4 gives 14 and 4, so "%E4".
        auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '-' || b == '_' ||
            b == '.' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

// GET url through the WinInet flavour and read the UTF-8 reply into doc as GBK text.
void fetchInto(JsonDoc &doc, const std::string &url, const std::string &host, int timeoutSeconds)
{
    RequestOptions options;
    options.url = url;
    options.headers = serviceHeaders(host);
    options.timeoutSeconds = timeoutSeconds;
    std::string bytes = SendRequestWinInet(options);
    doc.ParseText(ConvertCharset(bytes, "UTF-8", "GBK"), JsonDoc::DoubleByteMode);
}

} // namespace

std::string ConvertCharset(std::string_view data, std::string_view fromCharset, std::string_view toCharset)
{
    std::string from = fromCharset.empty() ? "UTF-8" : std::string(fromCharset);
    std::string to = toCharset.empty() ? "GBK" : std::string(toCharset);
    bool utf8 = from == "UTF-8" || from == "utf-8" || from == "UTF8" || from == "utf8";
    // The mark is stripped only when the source is UTF-8 under one of the four spellings above;
    // left in, it would be converted as a character in front of the text.
    if (utf8 && data.starts_with("\xEF\xBB\xBF"))
        data.remove_prefix(3);
    return TextCodec::convert(data, from.c_str(), to.c_str());
}

std::string MillisecondTimestamp(const DateTime &time)
{
    // The eight hours take Beijing time back to UTC: 1970-01-01 08:00:01 with 5 ms gives 1 and
    // "005", joined to "1005". The zero padding matters, since "15" would be another moment.
    const std::int64_t seconds = time.serialSeconds() - 8 * 3600;
    char ms[8];
    std::snprintf(ms, sizeof ms, "%03d", time.millisecond % 1000);
    return std::to_string(seconds) + ms;
}

std::string WeatherServiceHost(const SettingsStore &config)
{
    std::string host = config.ReadSetting(SettingKeys::WeatherService);
    return host.empty() ? SettingKeys::DefaultWeatherService : host;
}

namespace {

// The two requests of the report; networkTime is asked only when the station is known.
WeatherReport reportFrom(const std::string &host, const std::function<DateTime()> &networkTime, int timeoutSeconds)
{
    // One document serves both replies, so it is cleared between them and the code is copied out
    // first.
    JsonDoc doc;
    doc.NewDocument();
    WeatherReport report;

    fetchInto(doc, "http://" + host + "/rest/position", host, timeoutSeconds);
    const std::string code = doc.GetTextAt("code");
    doc.ClearDocument();
    if (code.empty())
        return report;

    const std::string timestamp = MillisecondTimestamp(networkTime());
    fetchInto(doc, "http://" + host + "/rest/weather?stationid=" + queryValue(code) + "&_=" + timestamp, host,
              timeoutSeconds);
    // Converts each field back from the document's GBK. The station code above skips this and goes
    // into the query as the bytes the document returned.
    auto text = [&doc](const char *path) { return TextCodec::gbkToUtf8(doc.GetTextAt(path)); };
    report.province = text("data/real/station/province");
    report.temperature = text("data/real/weather/temperature");
    report.humidity = text("data/real/weather/humidity");
    report.rain = text("data/real/weather/rain");
    report.info = text("data/real/weather/info");
    // The space is added regardless, so wind is a single space when both parts are empty.
    report.wind = text("data/real/wind/direct") + " " + text("data/real/wind/power");
    doc.ClearDocument();
    return report;
}

} // namespace

WeatherReport GetWeatherReportFrom(const std::string &host, const std::string &timeSourceUrl, int timeoutSeconds)
{
    // Passed as a function so the time source is asked only once reportFrom has a station code.
    // Capturing by reference works because reportFrom calls it before returning and does not keep
    // it.
    return reportFrom(host, [&] { return NetworkTimeFrom(timeSourceUrl, timeoutSeconds); }, timeoutSeconds);
}

WeatherReport GetWeatherReportAt(const std::string &host, const DateTime &networkTime, int timeoutSeconds)
{
    return reportFrom(host, [&] { return networkTime; }, timeoutSeconds);
}

WeatherReport GetWeatherReport(const SettingsStore &config)
{
    return GetWeatherReportFrom(WeatherServiceHost(config), TimeSourceUrl(config));
}
