#pragma once

#include "clock/datetime.h"

#include <string>
#include <string_view>

class SettingsStore;

// The time the network reports: the Date header of a HEAD request to a web server, as Beijing time.

// 0100-01-01 08:00:00, what a failed request gives.
DateTime FallbackNetworkTime();
// Whether time is the fallback time's year (no real network time can be).
bool IsFallbackTime(const DateTime &time);

// The time source URL of the configuration (key "时间源"), or its default when absent.
std::string TimeSourceUrl(const SettingsStore &config);

// An HTTP date ("Tue, 06 May 2024 06:30:00 GMT", blanks around it allowed) as Beijing time: the
// parsed UTC fields clamped into range, plus 8 hours. Text that does not parse gives the fallback.
DateTime HttpDateToBeijingTime(std::string_view httpDate);

// HEAD request to url (WinHttp flavour, default headers, timeoutSeconds for every phase) and the
// Beijing time of its "Date:" header; the fallback time when there is no answer or no usable header.
DateTime NetworkTimeFrom(const std::string &url, int timeoutSeconds = 15);

// NetworkTimeFrom for *url; when url is null or empty the configured time source is used and, when
// url is not null, stored into it. Blocks up to the request's time-outs.
DateTime NetworkTime(const SettingsStore &config, std::string *url = nullptr);
