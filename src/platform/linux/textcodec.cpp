/*
 * Converts text between charsets with iconv. The public functions differ only in the charset names
 * and the OnError they hand to run, which works through a fixed buffer and writes a replacement
 * wherever iconv stops at input it cannot convert, then goes on behind it. A charset pair that
 * iconv cannot open gives empty text.
 */
#include "platform/textcodec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// How far to skip over input that the converter refused, and what to write in its place.
struct OnError {
    bool utf8Input;          // skip a whole UTF-8 character instead of one byte
    std::string_view text;
};

// Judged by the lead byte alone: 0xE5 gives 3, while ASCII and a stray continuation byte such as
// 0x9D give 1, so a skip moves on by at least one byte.
size_t utf8Length(unsigned char c)
{
    if (c >= 0xF0 && c < 0xF8)
        return 4;
    if (c >= 0xE0 && c < 0xF0)
        return 3;
    if (c >= 0xC0 && c < 0xE0)
        return 2;
    return 1;
}

std::string run(std::string_view input, const char *from, const char *to, OnError onError)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    out.reserve(input.size() * 3 / 2 + 8);
    char buffer[4096];
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        // A full buffer is no error: in and inLeft already stand at the unread rest, and the next
        // round empties into buffer afresh.
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ (invalid or not representable) or EINVAL (cut short at the end).
        size_t skip = onError.utf8Input ? utf8Length(static_cast<unsigned char>(*in)) : 1;
        // A character cut short at the end claims more than is left: 0xE5 0x9D claims 3 of 2
        // bytes, and inLeft would wrap around.
        skip = std::min(skip, inLeft);
        in += skip;
        inLeft -= skip;
        out.append(onError.text);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char *dst = buffer;
    size_t dstLeft = sizeof buffer;
    // Null input makes iconv write what a stateful charset needs to return to its initial state.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    iconv_close(cd);
    return out;
}

bool isUtf8Name(const char *charset)
{
    std::string name(charset);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name == "UTF-8" || name == "UTF8";
}

} // namespace

namespace TextCodec {

std::string gbkToUtf8(std::string_view gbk)
{
    return run(gbk, "GBK", "UTF-8", {false, "\xEF\xBF\xBD"});
}

std::string utf8ToGbk(std::string_view utf8)
{
    return run(utf8, "UTF-8", "GBK", {true, "?"});
}

std::string convert(std::string_view bytes, const char *fromCharset, const char *toCharset)
{
    return run(bytes, fromCharset, toCharset, {isUtf8Name(fromCharset), "?"});
}

} // namespace TextCodec
