/*
 * Writes and reads back one stored date text, so both directions must agree on the units, their
 * order and the missing spaces. The reader takes a number and then its unit, six times over, and
 * gives up at the first mismatch.
 */
#include "clock/lastseen.h"

#include "clock/formatdatetime.h"

#include <algorithm>
#include <array>
#include <string>

std::string LastSeenText(const DateTime &time)
{
    std::string text = FormatDateTime(time, 0, 0, true);
    std::erase(text, ' ');
    return text;
}

DateTime ParseLastSeen(std::string_view text)
{
    static constexpr std::array<std::string_view, 6> Units = {"年", "月", "日", "时", "分", "秒"};
    std::array<int, 6> fields{};
    size_t pos = 0;
    for (size_t i = 0; i < Units.size(); ++i) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const size_t start = pos;
        int value = 0;
        // Nine digits at most keep value within int; a tenth fails the unit check below.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9)
            value = value * 10 + (text[pos++] - '0');
        if (pos == start || text.substr(pos, Units[i].size()) != Units[i])
            return DateTime{};
        pos += Units[i].size();
        fields[i] = value;
    }
    const DateTime parsed{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 0};
    return parsed.isValid() ? parsed : DateTime{};
}
