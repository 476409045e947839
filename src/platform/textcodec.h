#pragma once

#include <string>
#include <string_view>

// Conversion between UTF-8 (used everywhere in memory) and the GBK (CP936) bytes of the file formats
// that older installs wrote: the INI file, the diary, double-byte JSON. Only file boundaries call these.
namespace TextCodec {
// GBK bytes to UTF-8; a byte sequence that is not GBK becomes U+FFFD and decoding goes on.
std::string gbkToUtf8(std::string_view gbk);
// UTF-8 to GBK bytes; a character without a GBK form becomes "?".
std::string utf8ToGbk(std::string_view utf8);
// General conversion between two iconv charset names; characters that the target cannot hold become
// "?", and so does each invalid input byte. Returns empty text when either charset is unknown.
std::string convert(std::string_view bytes, const char *fromCharset, const char *toCharset);
} // namespace TextCodec
