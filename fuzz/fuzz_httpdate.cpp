// A response header block from the time source: its "Date:" header as Beijing time, as the network
// clock reads it, and the whole input taken as a date. Whatever arrives, it is a time within range.

#include "clock/httptext.h"
#include "clock/networktime.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view headers(reinterpret_cast<const char *>(data), size);
    for (const DateTime &time :
         {HttpDateToBeijingTime(TextBetween(headers, "Date:", "\r\n")), HttpDateToBeijingTime(headers)}) {
        // The UTC fields are clamped to the years 100-9999 and then moved by eight hours, so the last
        // hours of 9999 become the first of 10000.
        const DateTime utc = time.addSeconds(-8 * 3600);
        if (!utc.isValid() || utc.year < 100)
            __builtin_trap();
        if (DateTime::fromSerialSeconds(time.serialSeconds()) != time)
            __builtin_trap();
    }
    return 0;
}
