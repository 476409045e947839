/*
 * Pins the string helpers behind the HTTP requests: cutting text between markers, header lines,
 * Base64, cookies and URL parts. Each test calls pure functions on literal input, so no server
 * runs and the tests share no state. The tables stream their input into the failure message, since
 * one assertion line serves many rows.
 */
#include "clock/httptext.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpText, MarkersAndHeaderLines)
{
    // The first match wins and the space after the marker stays in the result. Matching is
    // case-sensitive, and a missing start or end marker gives an empty text.
    EXPECT_EQ(TextBetween("Date: x\r\nDate: y\r\n", "Date:", "\r\n"), " x");
    EXPECT_EQ(TextBetween("a[b]c[d]", "[", "]"), "b");
    EXPECT_EQ(TextBetween("abc", "x", "c"), "");
    EXPECT_EQ(TextBetween("abc", "a", "x"), "");
    EXPECT_EQ(TextBetween("date: x\r\n", "Date:", "\r\n"), "");
    EXPECT_EQ(TextBefore("Set-Cookie: a=1", ": "), "Set-Cookie");
    // A missing marker gives an empty text, not the whole input.
    EXPECT_EQ(TextBefore("abc", "x"), "");
    EXPECT_EQ(HeaderName("  Accept :  */* "), "Accept");
    EXPECT_EQ(HeaderValue("  Accept :  */* "), "*/*");
    // Only the first colon separates name from value, so a port in the value survives.
    EXPECT_EQ(HeaderValue("Host: a:80"), "a:80");
    EXPECT_EQ(HeaderName("no colon"), "");
    EXPECT_EQ(HeaderValue("no colon"), "");
}

TEST(HttpText, NormaliseHeaderNames)
{
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"user-agent: x", "User-Agent: x"},
        {"ACCEPT:x", "ACCEPT:x"},
        {"referer: http://a/b-c", "Referer: http://a/b-c"},
        {"x-my-header: v\r\nno colon here\r\n\r\ncontent-type: a-b", "X-My-Header: v\r\nContent-Type: a-b"},
        {"accept: */*\r\n", "Accept: */*"},
        {"", ""},
    };
    // Letters at the start of a name and after a hyphen become capitals, while the rest, values
    // included, stay as they are. Lines without a colon, empty lines and the final line break are
    // dropped.
    for (const Case &c : cases)
        EXPECT_EQ(NormaliseHeaderNames(c.in), c.out) << c.in;
}

TEST(HttpText, Base64MatchesRfc4648)
{
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                 {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}, {"user:pass", "dXNlcjpwYXNz"}, {"\xff\xfe\xfd", "//79"}};
    // One leftover byte gives two padding signs, two give one. The last row has bytes above 127,
    // which must not be sign-extended where char is signed.
    for (const Case &c : cases)
        EXPECT_EQ(Base64(c.in), c.out) << c.in;
}

TEST(HttpText, CookiesCollectedAndMerged)
{
    const std::string headers = "Date: x\r\nSet-Cookie: a=1; Path=/\r\nSet-Cookie: b=2\r\nset-cookie: z=9\r\n"
                                "X-Set-Cookie: y=8\r\n";
    // Only lines starting with the exact spelling Set-Cookie count, and attributes after the first
    // semicolon are cut off.
    EXPECT_EQ(CollectCookies(headers), "a=1; b=2");
    EXPECT_EQ(CollectCookies("Date: x\r\n"), "");

    struct Case {
        const char *sent;
        const char *received;
        const char *merged;
    } cases[] = {
        {"a=0; c=3", "a=1; b=2", "a=1; b=2; c=3"},
        {"a=0; c=3", "a=1; b=2; c=deleted", "a=1; b=2"},
        {"a=0; c=3;", "", "a=0; c=3"},
        {"", "a=1;", "a=1"},
        {" a=0 ", " b=1 ", "b=1; a=0"},
        {"a=0; a=5", "b=1", "b=1; a=0"},
        {"flag", "b=1; b=1", "b=1; flag"},
        {"", "", ""},
    };
    // Received cookies come first, then the sent ones whose names were not received. A received
    // value of "deleted" removes the cookie from both sides, and of two sent cookies with one name
    // the first stays.
    for (const Case &c : cases)
        EXPECT_EQ(MergeCookies(c.sent, c.received), c.merged) << c.sent << " + " << c.received;
}

TEST(HttpText, UrlParts)
{
    struct Case {
        const char *url;
        const char *host;
        const char *hostWithPort;
        int port;
        const char *path;
    } cases[] = {
        {"https://Example.com", "example.com", "example.com", 443, "/"},
        {"https://example.com:8080/a?b=1", "example.com", "example.com:8080", 8080, "/a?b=1"},
        {"http://example.com/", "example.com", "example.com", 80, "/"},
        {"HTTP://Example.COM/Path/X", "example.com", "example.com", 80, "/Path/X"},
        {"example.com:81/p", "example.com", "example.com:81", 81, "/p"},
        {"www.nmc.cn/rest/weather?stationid=1&_=2", "www.nmc.cn", "www.nmc.cn", 80,
         "/rest/weather?stationid=1&_=2"},
        {"http://h/x", "h", "h", 80, "/x"},
        {"http://127.0.0.1:5000", "127.0.0.1", "127.0.0.1:5000", 5000, "/"},
    };
    for (const Case &c : cases) {
        // The host is lower-cased but the path keeps its case. The port is appended only where the
        // URL spells it out, and a URL without a scheme defaults to 80.
        EXPECT_EQ(UrlHost(c.url, false), c.host) << c.url;
        EXPECT_EQ(UrlHost(c.url, true), c.hostWithPort) << c.url;
        EXPECT_EQ(UrlPort(c.url), c.port) << c.url;
        EXPECT_EQ(UrlPath(c.url), c.path) << c.url;
    }
}

} // namespace
