// Header and cookie texts of a reply: the input up to its first zero byte is what was sent, the rest
// what was received. Merged cookies, collected Set-Cookie lines, normalised header names, URL parts.

#include "clock/httptext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view sent = input.substr(0, zero);
    const std::string_view received = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);

    MergeCookies(sent, received);
    MergeCookies(sent, CollectCookies(received));
    const std::string normalised = NormaliseHeaderNames(received);
    if (NormaliseHeaderNames(normalised) != normalised)
        __builtin_trap();
    HeaderName(sent);
    HeaderValue(sent);
    TextBetween(received, "Date:", "\r\n");
    TextBefore(received, "\r\n\r\n");
    const std::string trimmed = Trimmed(sent);
    if (Trimmed(trimmed) != trimmed)
        __builtin_trap();
    Base64(input);
    UrlHost(sent, true);
    UrlHost(sent, false);
    UrlPort(sent);
    UrlPath(sent);
    FindNoCase(received, sent);
    return 0;
}
