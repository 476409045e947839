/*
 * Takes HTTP text apart and puts it together again as plain bytes; no state is kept between calls.
 * Header blocks and cookie lists are cut at a separator, which drops empty pieces, then filtered
 * or changed piece by piece and joined again. The URL parts build on one another: the port and the
 * path are both found by way of the host. A missing marker gives empty text, which a caller can't
 * tell from markers with nothing between them.
 */
#include "clock/httptext.h"

#include <algorithm>
#include <vector>

namespace {

// Range checks instead of the library's tolower keep the result free of the locale and leave bytes
// above 127, such as UTF-8 text, as they are.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// Pieces of text between separators; empty pieces are dropped.
std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        // separator must not be empty, since start moves on only by its length. A separator at the
        // very end puts start at text.size(), where substr still gives an empty piece, which is
        // dropped.
        size_t at = text.find(separator, start);
        std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!piece.empty())
            pieces.emplace_back(piece);
        if (at == std::string_view::npos)
            break;
        start = at + separator.size();
    }
    return pieces;
}

std::string join(const std::vector<std::string> &items, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += items[i];
    }
    return out;
}

std::string cookieName(std::string_view item)
{
    return Trimmed(item.substr(0, item.find('=')));
}

} // namespace

size_t FindNoCase(std::string_view text, std::string_view what, size_t from)
{
    if (from > text.size())
        return std::string_view::npos;
    auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(), what.end(),
                          [](char a, char b) { return lower(a) == lower(b); });
    // An empty what matches at from, even when from is the end of the text, so reaching the end
    // means "not found" only for a non-empty what.
    return it == text.end() && !what.empty() ? std::string_view::npos : static_cast<size_t>(it - text.begin());
}

std::string Trimmed(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker)
{
    size_t start = text.find(startMarker);
    if (start == std::string_view::npos)
        return {};
    start += startMarker.size();
    size_t end = text.find(endMarker, start);
    if (end == std::string_view::npos)
        return {};
    return std::string(text.substr(start, end - start));
}

std::string TextBefore(std::string_view text, std::string_view marker)
{
    size_t at = text.find(marker);
    return at == std::string_view::npos ? std::string() : std::string(text.substr(0, at));
}

std::string NormaliseHeaderNames(std::string_view headers)
{
    std::vector<std::string> lines;
    for (std::string &line : split(headers, "\r\n")) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        bool partStart = true;
        // Stops at the colon, so the value keeps its case. Later letters of a part aren't lowered:
        // "content-TYPE" becomes "Content-TYPE".
        for (size_t i = 0; i < colon; ++i) {
            if (partStart)
                line[i] = upper(line[i]);
            partStart = line[i] == '-';
        }
        lines.push_back(std::move(line));
    }
    return join(lines, "\r\n");
}

std::string HeaderName(std::string_view line)
{
    size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string() : Trimmed(line.substr(0, colon));
}

std::string HeaderValue(std::string_view line)
{
    size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string() : Trimmed(line.substr(colon + 1));
}

std::string Base64(std::string_view bytes)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, read back as four 6-bit indexes; "Ma" gives 19, 22, 4 and one
        // "=", so "TWE=". Where char is signed, the casts stop bytes above 127 from being
        // sign-extended over their neighbours' bits.
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

std::string MergeCookies(std::string_view sent, std::string_view received)
{
    std::vector<std::string> sentItems = split(Trimmed(sent), "; ");
    std::vector<std::string> items = split(Trimmed(received), "; ");
    for (std::vector<std::string> *list : {&sentItems, &items}) {
        // A list written with a closing ";" ends in an item that still carries it.
        for (std::string &item : *list)
            if (!item.empty() && item.back() == ';')
                item.pop_back();
        std::erase_if(*list, [](const std::string &item) { return Trimmed(item).empty(); });
    }
    // Received cookies win: a sent one is added only when its name is new. Names added here count
    // too, so of sent "a=1; a=2" only "a=1" joins.
    for (const std::string &item : sentItems) {
        std::string name = cookieName(item);
        bool known = std::any_of(items.begin(), items.end(),
                                 [&](const std::string &other) { return cookieName(other) == name; });
        if (!known)
            items.push_back(item);
    }
    std::vector<std::string> kept;
    for (const std::string &item : items) {
        // Dropped only after merging: a received "a=deleted" must first hold back the sent "a=1",
        // which would otherwise come back. The length check keeps size() - 8 from wrapping round
        // on short items.
        bool deleted = item.size() >= 8 && item.compare(item.size() - 8, 8, "=deleted") == 0;
        if (!deleted && std::find(kept.begin(), kept.end(), item) == kept.end())
            kept.push_back(item);
    }
    return join(kept, "; ");
}

std::string CollectCookies(std::string_view responseHeaders)
{
    std::vector<std::string> cookies;
    for (const std::string &line : split(responseHeaders, "\r\n")) {
        // Case and the blank after the colon both count, so a "set-cookie" line is passed over
        // unless its name was normalised before.
        if (TextBefore(line, ": ") != "Set-Cookie")
            continue;
        std::string cookie;
        if (line.find(';') == std::string::npos) {
            cookie = line;
            size_t at = cookie.find("Set-Cookie:");
            cookie.erase(at, 11);
            cookie = Trimmed(cookie);
        } else {
            cookie = Trimmed(TextBetween(line, "Set-Cookie:", ";"));
        }
        cookies.push_back(std::move(cookie));
    }
    return join(cookies, "; ");
}

std::string UrlHost(std::string_view url, bool keepPort)
{
    std::string u = lowered(url);
    if (u.empty() || u.back() != '/')
        u += '/';
    std::string marker = "https://";
    if (!u.starts_with(marker)) {
        marker = "http://";
        if (u.find(marker) == std::string::npos)
            u = marker + u;
    }
    std::string host = TextBetween(u, marker, "/");
    if (!keepPort)
        host = host.substr(0, host.find(':'));
    return host;
}

int UrlPort(std::string_view url)
{
    std::string host = UrlHost(url, true);
    size_t colon = host.rfind(':');
    if (colon == std::string::npos)
        return lowered(url).starts_with("https") ? 443 : 80;
    long port = 0;
    // The bound on port ends the loop before a long run of digits can overflow; no digits after
    // the colon give 0.
    for (size_t i = colon + 1; i < host.size() && host[i] >= '0' && host[i] <= '9' && port < 100000; ++i)
        port = port * 10 + (host[i] - '0');
    return static_cast<int>(port);
}

std::string UrlPath(std::string_view url)
{
    // The host is looked for after the scheme, so a host such as "h" is not found inside "http".
    size_t scheme = url.find("://");
    size_t from = scheme == std::string_view::npos ? 0 : scheme + 3;
    size_t host = FindNoCase(url, UrlHost(url, false), from);
    if (host == std::string_view::npos)
        return "/";
    size_t slash = url.find('/', host);
    return slash == std::string_view::npos ? std::string("/") : std::string(url.substr(slash));
}
