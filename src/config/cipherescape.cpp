/*
 * Makes cipher bytes fit on one INI line and restores them. Both directions share the same two
 * byte tests, so whatever escape writes as a triple, unescape accepts.
 */
#include "config/cipherescape.h"

namespace {

constexpr char Escape = '\x7F';

bool alwaysEscaped(char c)
{
    return c == '\0' || c == '\r' || c == '\n' || c == Escape;
}

bool escapedAtEnds(char c)
{
    return c == ' ' || c == '\t' || c == '"' || c == '\'';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lower-case digits are refused, as escape writes upper case only.
    return -1;
}

} // namespace

namespace CipherEscape {

std::string escape(std::string_view cipher)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(cipher.size() + 8);
    for (size_t i = 0; i < cipher.size(); ++i) {
        char c = cipher[i];
        bool atEnd = i == 0 || i + 1 == cipher.size();
        // A space at either end becomes 0x7F, '2', '0', since reading trims blanks there; one in
        // the middle stays raw.
        if (alwaysEscaped(c) || (atEnd && escapedAtEnds(c))) {
            auto byte = static_cast<unsigned char>(c);
            out += Escape;
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescape(std::string_view stored)
{
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == Escape && i + 2 < stored.size()) {
            int hi = hexDigit(stored[i + 1]);
            int lo = hexDigit(stored[i + 2]);
            if (hi >= 0 && lo >= 0) {
                char c = static_cast<char>(hi * 16 + lo);
                // 0x7F followed by "41" names 'A', which escape never writes as a triple, so all
                // three bytes are kept.
                if (alwaysEscaped(c) || escapedAtEnds(c)) {
                    out += c;
                    i += 2;
                    continue;
                }
            }
        }
        out += stored[i];
    }
    return out;
}

} // namespace CipherEscape
