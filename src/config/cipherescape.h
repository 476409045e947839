#pragma once

#include <string>
#include <string_view>

// Cipher bytes are written into an INI value. Most bytes travel raw, exactly as older versions wrote
// them; the few that a value cannot carry (a zero byte, CR, LF, blanks or tabs at either end, a quote
// at either end, and the escape byte itself) are written as the escape byte 0x7F followed by two
// upper-case hex digits. Reading turns such a triple back into its byte only when it names one of those
// bytes, so a raw value from an older version that happens to hold 0x7F still reads as it was written.
namespace CipherEscape {
std::string escape(std::string_view cipher);
std::string unescape(std::string_view stored);
} // namespace CipherEscape
