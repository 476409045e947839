#pragma once

#include "clock/datetime.h"

#include <string>
#include <string_view>

class SettingsStore;

// The current weather at the caller's place, as the clock widget shows it. Texts in UTF-8, possibly
// empty; characters of the service's reply that GBK cannot hold arrive as "?".
struct WeatherReport {
    std::string province;
    std::string temperature;
    std::string humidity;
    std::string wind;        // direction, a space, power
    std::string rain;
    std::string info;
};

// data decoded in fromCharset (empty: "UTF-8") and encoded in toCharset (empty: "GBK"); characters
// the target cannot hold become "?", a UTF-8 byte-order mark is dropped. Empty for an unknown charset.
std::string ConvertCharset(std::string_view data, std::string_view fromCharset = {}, std::string_view toCharset = {});

// Whole seconds from 1970-01-01 08:00:00 to time, followed by its milliseconds as three digits: the
// Unix time in milliseconds of a Beijing time.
std::string MillisecondTimestamp(const DateTime &time);

// The weather service host of the configuration (key "天气服务"), or its default when absent.
std::string WeatherServiceHost(const SettingsStore &config);

// Asks host which station serves the caller ("/rest/position", member "code"), then that station's
// observations ("/rest/weather?stationid=<code>&_=<timestamp of the network time from
// timeSourceUrl>"). No code: an empty report and no second request. Every request is bounded by
// timeoutSeconds per phase. Blocks for up to three requests.
WeatherReport GetWeatherReportFrom(const std::string &host, const std::string &timeSourceUrl, int timeoutSeconds = 15);

// The same with the network time for the timestamp given (the kept time), so that no request goes to
// the time source. Blocks for up to two requests.
WeatherReport GetWeatherReportAt(const std::string &host, const DateTime &networkTime, int timeoutSeconds = 15);

// GetWeatherReportFrom with the configured host and time source.
WeatherReport GetWeatherReport(const SettingsStore &config);
