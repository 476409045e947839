/*
 * Gets the time from a web server's Date header and moves it to Beijing time. Failure needs no
 * separate path: a request without an answer leaves empty headers, so the date cut out of them is
 * empty, utc is -1, and the clamped zero fields plus 8 hours equal the fallback time, which
 * IsFallbackTime knows by its year alone.
 */
#include "clock/networktime.h"

#include "config/configstore.h"
#include "config/settingkeys.h"
#include "clock/httprequest.h"
#include "clock/httptext.h"

#include <curl/curl.h>

DateTime FallbackNetworkTime()
{
    return DateTime::clamped(0, 0, 0, 0, 0, 0).addSeconds(8 * 3600);
}

bool IsFallbackTime(const DateTime &time)
{
    return time.year == 100;
}

std::string TimeSourceUrl(const SettingsStore &config)
{
    std::string url = config.ReadSetting(SettingKeys::TimeSource);
    return url.empty() ? SettingKeys::DefaultTimeSource : url;
}

DateTime HttpDateToBeijingTime(std::string_view httpDate)
{
    std::string text(httpDate);
    // curl_getdate also gives -1 for text it can't parse, so both cases share one test below.
    time_t utc = text.empty() ? -1 : curl_getdate(text.c_str(), nullptr);
    DateTime fields = DateTime::clamped(0, 0, 0, 0, 0, 0);
    if (utc != -1) {
        DateTime parsed = DateTime::fromSerialSeconds(static_cast<std::int64_t>(utc));
        fields = DateTime::clamped(parsed.year, parsed.month, parsed.day, parsed.hour, parsed.minute, parsed.second);
    }
    return fields.addSeconds(8 * 3600);
}

DateTime NetworkTimeFrom(const std::string &url, int timeoutSeconds)
{
    RequestOptions options;
    options.url = url;
    options.method = 2;
    options.timeoutSeconds = timeoutSeconds;
    SendRequestWinHttp(options);
    return HttpDateToBeijingTime(TextBetween(options.returnedHeaders, "Date:", "\r\n"));
}

DateTime NetworkTime(const SettingsStore &config, std::string *url)
{
    std::string source = url && !url->empty() ? *url : TimeSourceUrl(config);
    if (url)
        *url = source;
    return NetworkTimeFrom(source);
}
