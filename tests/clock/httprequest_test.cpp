/*
 * Runs the two request functions, SendRequestWinHttp and SendRequestWinInet, against servers on
 * the local machine and checks both what goes over the wire and what comes back. RequestOptions
 * carries data in both directions: the caller fills in address, method, headers, body and cookies,
 * and the call writes status, returned headers and returned cookies into the same object.
 * RawServer records the request as sent, for tests of exact bytes and order, while LocalServer
 * runs handlers, for redirects, cookies and large replies. Many tests loop over both functions,
 * and the places where the two differ are checked on their own.
 */
#include "clock/httprequest.h"

#include "testservers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Content-Length has to match the two bytes of the body, or the reply would count as cut short.
const std::string OkReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

// Header lines of a raw request head, request line excluded.
std::vector<std::string> headerLines(const std::string &head)
{
    std::vector<std::string> lines;
    // Skips the request line. Each header line is expected to end in \r\n, because the next start
    // is computed from that position, and a closing blank line would show up as an empty entry.
    size_t start = head.find("\r\n") + 2;
    while (start < head.size()) {
        size_t end = head.find("\r\n", start);
        lines.push_back(head.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string requestLine(const std::string &head)
{
    // A head without a line break comes back whole, since substr takes npos as "to the end".
    return head.substr(0, head.find("\r\n"));
}

using Sender = std::string (*)(RequestOptions &);

struct Flavour {
    const char *name;
    // Also compared directly in the body test, to tell which of the two functions ran.
    Sender send;
};
// The order matters: the body test picks WinHttp as index 0 and WinInet as index 1.
const Flavour Flavours[] = {{"WinHttp", SendRequestWinHttp}, {"WinInet", SendRequestWinInet}};

TEST(HttpRequestHeaders, WinHttpCompletesDefaultsInOrder)
{
    RawServer server(OkReply);
    RequestOptions options;
    options.url = server.url("/path?q=1");
    options.headers = "x-extra: 1";
    EXPECT_EQ(SendRequestWinHttp(options), "ok");
    EXPECT_EQ(options.status, 200);
    const std::string head = server.firstHead();
    EXPECT_EQ(requestLine(head), "GET /path?q=1 HTTP/1.1");
    // Compared as a whole, so the order is part of the check: Host, then the caller's header with
    // its name capitalised, then the defaults.
    std::vector<std::string> expected = {"Host: 127.0.0.1:" + std::to_string(server.port()),
                                         "X-Extra: 1",
                                         "Accept: */*",
                                         "Referer: " + options.url,
                                         "Accept-Language: zh-cn",
                                         "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)"};
    EXPECT_EQ(headerLines(head), expected);
    // WinHttp leaves out the status line and the closing blank line; WinInet returns both.
    EXPECT_EQ(options.returnedHeaders, "Content-Length: 2\r\nConnection: close\r\n");
}

TEST(HttpRequestHeaders, WinInetTakesTheAgentAndCompletesAfterNormalising)
{
    // The agent follows Host, whether it is the default or the caller's. In the second case
    // "referer" is capitalised before the defaults are filled in, so it counts as present and no
    // second Referer is added. Method 1 also brings a Content-Type and a Content-Length, even with
    // no body.
    struct Case {
        const char *name;
        std::string headers;
        int method;
        std::vector<std::string> sent; // after Host
    } cases[] = {
        {"no extra headers", "", 0,
         {"User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)", "Accept: */*", "Referer: URL",
          "Accept-Language: zh-cn"}},
        {"agent from the headers, lower-case referer kept once", "user-agent: Pet/1\r\nreferer: r", 1,
         {"User-Agent: Pet/1", "Referer: r", "Accept: */*", "Accept-Language: zh-cn",
          "Content-Type: application/x-www-form-urlencoded", "Content-Length: 0"}},
        {"weather shape",
         "Host: h\r\nUser-Agent: Mozilla/5.0 X\r\nReferer: http://h/publish/forecast.html\r\n", 0,
         {"User-Agent: Mozilla/5.0 X", "Referer: http://h/publish/forecast.html", "Accept: */*",
          "Accept-Language: zh-cn"}},
    };
    for (const Case &c : cases) {
        RawServer server(OkReply);
        RequestOptions options;
        options.url = server.url("/x");
        options.headers = c.headers;
        options.method = c.method;
        EXPECT_EQ(SendRequestWinInet(options), "ok") << c.name;
        std::vector<std::string> lines = headerLines(server.firstHead());
        ASSERT_FALSE(lines.empty()) << c.name;
        // A Host given by the caller takes the place of the one derived from the address and still
        // goes first.
        if (c.headers.starts_with("Host:"))
            EXPECT_EQ(lines.front(), "Host: h") << c.name;
        else
            EXPECT_EQ(lines.front(), "Host: 127.0.0.1:" + std::to_string(server.port())) << c.name;
        // The port is known only once the server is up, so the table holds "Referer: URL" as a
        // marker and the real address is filled in here.
        std::vector<std::string> expected = c.sent;
        for (std::string &line : expected)
            if (line == "Referer: URL")
                line = "Referer: " + options.url;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected) << c.name;
    }
}

TEST(HttpRequestHeaders, ExtraHeadersAsGivenOrNormalised)
{
    for (bool normalise : {true, false}) {
        RawServer server(OkReply);
        RequestOptions options;
        options.url = server.url("/");
        // Each line tests one rule: a lower-case name must still suppress the default Referer,
        // keep-alive must not be sent, a header with an empty value is kept, and a line without a
        // colon is dropped.
        options.headers = "referer: mine\r\nConnection: keep-alive\r\nx-empty:\r\nno colon";
        options.normaliseHeaderNames = normalise;
        SendRequestWinHttp(options);
        const std::string head = server.firstHead();
        EXPECT_NE(head.find(normalise ? "\r\nReferer: mine\r\n" : "\r\nreferer: mine\r\n"), std::string::npos) << head;
        EXPECT_EQ(head.find("Referer: http"), std::string::npos) << head;
        EXPECT_EQ(head.find("keep-alive"), std::string::npos) << head;
        EXPECT_NE(head.find(normalise ? "\r\nX-Empty:" : "\r\nx-empty:"), std::string::npos) << head;
        EXPECT_EQ(head.find("no colon"), std::string::npos) << head;
    }

    // With completion off none of the defaults are added; Host remains because HTTP/1.1 requires
    // it.
    RawServer bare(OkReply);
    RequestOptions options;
    options.url = bare.url("/");
    options.completeHeaders = false;
    SendRequestWinHttp(options);
    EXPECT_EQ(headerLines(bare.firstHead()), std::vector<std::string>{"Host: 127.0.0.1:" + std::to_string(bare.port())});
}

TEST(HttpRequestBody, MethodsAndBodies)
{
    // The method is a number: 0 is GET, 1 POST, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE and 7 CONNECT,
    // while 9 and -1 fall back to GET. When both bodies are given the bytes win over the text, and
    // a GET sends no body even if text is set.
    struct Case {
        Flavour flavour;
        int method;
        std::string bodyText;
        std::string bodyBytes;
        const char *verb;
        const char *body;
    } cases[] = {
        {Flavours[0], 1, "text", "", "POST", "text"},
        {Flavours[0], 1, "text", "bytes", "POST", "bytes"},
        {Flavours[0], 0, "", "", "GET", ""},
        {Flavours[0], 3, "put", "", "PUT", "put"},
        {Flavours[0], 5, "", "", "DELETE", ""},
        {Flavours[0], 4, "", "", "OPTIONS", ""},
        {Flavours[0], 6, "", "", "TRACE", ""},
        {Flavours[0], 9, "", "", "GET", ""},
        {Flavours[0], -1, "", "", "GET", ""},
        {Flavours[1], 0, "text", "", "GET", ""},
        {Flavours[1], 1, "text", "", "POST", "text"},
        {Flavours[1], 1, "text", "bytes", "POST", "bytes"},
        {Flavours[1], 3, "put", "", "PUT", "put"},
        {Flavours[1], 7, "", "", "CONNECT", ""},
    };
    for (const Case &c : cases) {
        RawServer server(OkReply);
        RequestOptions options;
        options.url = server.url("/m");
        options.method = c.method;
        options.bodyText = c.bodyText;
        options.bodyBytes = c.bodyBytes;
        c.flavour.send(options);
        std::string label = std::string(c.flavour.name) + " " + std::to_string(c.method);
        EXPECT_EQ(requestLine(server.firstHead()), std::string(c.verb) + " /m HTTP/1.1") << label;
        EXPECT_EQ(server.firstBody(), c.body) << label;
        // Such a header would ask the server for an interim answer before the body is sent.
        EXPECT_EQ(server.firstHead().find("Expect:"), std::string::npos) << label;
        // WinInet copies the text into the caller's bytes. An options object used again therefore
        // carries bytes, and these would win over a new text.
        if (c.flavour.send == SendRequestWinInet && c.method == 1 && c.bodyBytes.empty()) {
            EXPECT_EQ(options.bodyBytes, c.bodyText) << "the caller's bytes take the text";
        }
    }
}

TEST(HttpRequestRedirects, FollowedUnlessNoRedirect)
{
    LocalServer server;
    // The redirect has a body of its own, so the result tells whether it was followed: "moved" or
    // "arrived".
    server.server.Get("/from", [](const httplib::Request &, httplib::Response &res) {
        res.status = 302;
        res.set_header("Location", "/to");
        res.set_content("moved", "text/plain");
    });
    server.server.Get("/to", [](const httplib::Request &, httplib::Response &res) { res.set_content("arrived", "text/plain"); });
    server.start();
    for (const Flavour &f : Flavours) {
        for (bool noRedirect : {false, true}) {
            RequestOptions options;
            options.url = server.url("/from");
            options.noRedirect = noRedirect;
            std::string body = f.send(options);
            EXPECT_EQ(body, noRedirect ? "moved" : "arrived") << f.name;
            EXPECT_EQ(options.status, noRedirect ? 302 : 200) << f.name;
            // The returned headers belong to the last reply, so Location is seen only when the
            // redirect was not followed.
            EXPECT_EQ(options.returnedHeaders.find("Location: /to") != std::string::npos, noRedirect) << f.name;
        }
    }
}

TEST(HttpRequestCookies, CollectedSentAndMerged)
{
    LocalServer server;
    // The handler runs on a server thread while the test owns the list.
    std::mutex mutex;
    std::vector<std::string> received;
    server.server.Get("/set", [&](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(mutex);
        received.push_back(req.get_header_value("Cookie"));
        res.set_header("Set-Cookie", "a=1; Path=/");
        res.set_header("Set-Cookie", "b=2");
        // A cookie the server deletes. It shows how merging treats a deletion compared with the
        // plain list.
        res.set_header("Set-Cookie", "c=deleted; Max-Age=0");
        res.set_content("x", "text/plain");
    });
    server.start();
    for (const Flavour &f : Flavours) {
        received.clear();
        RequestOptions plain;
        plain.url = server.url("/set");
        f.send(plain);
        EXPECT_EQ(plain.returnedCookies, "a=1; b=2; c=deleted") << f.name;

        RequestOptions given;
        given.url = server.url("/set");
        given.cookies = "a=0; c=3; d=4";
        f.send(given);
        // Merging starts from the given cookies: a=0 becomes a=1, b=2 is added, the deletion
        // removes c=3, and d=4 stays because the server did not mention it.
        EXPECT_EQ(given.returnedCookies, "a=1; b=2; d=4") << f.name;

        // The copy already holds the merged result in returnedCookies, so the call has to replace
        // it with the server's own list, deletion included.
        RequestOptions unmerged = given;
        unmerged.mergeCookies = false;
        f.send(unmerged);
        EXPECT_EQ(unmerged.returnedCookies, "a=1; b=2; c=deleted") << f.name;

        ASSERT_EQ(received.size(), 3u);
        EXPECT_EQ(received[0], "") << f.name;
        EXPECT_EQ(received[1], "a=0; c=3; d=4") << f.name;
    }

    // WinHttp removes a "Cookie:" the caller wrote and tells the caller.
    received.clear();
    RequestOptions prefixed;
    prefixed.url = server.url("/set");
    prefixed.cookies = "cookie: x=1";
    SendRequestWinHttp(prefixed);
    // The prefix is found although it is in lower case. Just the name and colon are cut, so the
    // space stays in the caller's string but is not part of the value the server reads.
    EXPECT_EQ(*prefixed.cookies, " x=1");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "x=1");
}

TEST(HttpRequestCookies, ReusedObjectKeepsItsOwnCookiesAndTimeouts)
{
    LocalServer server;
    std::mutex mutex;
    std::vector<std::string> received;
    server.server.Get("/", [&](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(mutex);
        received.push_back(req.get_header_value("Cookie"));
        res.set_header("Set-Cookie", "session=42");
        res.set_content("x", "text/plain");
    });
    server.start();

    // Lives across several requests and carries cookies and timeouts from one to the next; the
    // options only point to it, so it must outlive the calls.
    HttpRequestObject object;
    ASSERT_TRUE(object.isValid());
    for (int i = 0; i < 2; ++i) {
        RequestOptions options;
        options.url = server.url("/");
        options.requestObject = &object;
        // The first round sets 3 seconds, stored as 3000 ms; the second passes -1, which must
        // leave that value alone.
        options.timeoutSeconds = i == 0 ? 3 : -1;
        EXPECT_EQ(SendRequestWinHttp(options), "x");
    }
    EXPECT_EQ(object.timeouts.connectMs, 3000) << "-1 keeps what was set before";
    // Given cookies replace the object's own for that request.
    RequestOptions given;
    given.url = server.url("/");
    given.requestObject = &object;
    given.cookies = "mine=1";
    SendRequestWinHttp(given);
    // Without reuse nothing is remembered.
    RequestOptions fresh;
    fresh.url = server.url("/");
    SendRequestWinHttp(fresh);

    // In order of the requests: nothing is known yet, then the remembered session, then the given
    // cookie in its place, and nothing again for the request without the object.
    std::vector<std::string> expected = {"", "session=42", "mine=1", ""};
    EXPECT_EQ(received, expected);
}

TEST(HttpRequestFailures, UnreachableHostGivesEmptyResultsQuickly)
{
    for (const Flavour &f : Flavours) {
        RequestOptions options;
        // Nothing listens on this port, so the connection is refused at once and the call must
        // fail well before the limit below.
        options.url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(f.send(options), "") << f.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << f.name;
        EXPECT_EQ(options.returnedHeaders, "") << f.name;
        EXPECT_EQ(options.returnedCookies, "") << f.name;
        EXPECT_EQ(options.status, 0) << f.name;
    }
    RequestOptions bad;
    // A scheme other than HTTP must give an empty result and not the contents of a local file.
    bad.url = "file:///etc/passwd";
    EXPECT_EQ(SendRequestWinHttp(bad), "");
    bad.url = "not a url at all";
    EXPECT_EQ(SendRequestWinHttp(bad), "");
}

TEST(HttpRequestFailures, SilentServerEndsAtTheTimeout)
{
    for (const Flavour &f : Flavours) {
        RawServer server("");
        RequestOptions options;
        options.url = server.url("/");
        options.timeoutSeconds = 1;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(f.send(options), "") << f.name;
        auto took = std::chrono::steady_clock::now() - start;
        // The lower bound shows that the call really waited for its one-second timeout and did not
        // fail early; the upper one leaves room for a slow machine.
        EXPECT_GE(took, std::chrono::milliseconds(900)) << f.name;
        EXPECT_LT(took, std::chrono::seconds(6)) << f.name;
        EXPECT_EQ(options.returnedHeaders, "") << f.name;
    }
}

TEST(HttpRequestFailures, ReplyCutShortKeepsWhatArrived)
{
    for (const Flavour &f : Flavours) {
        // The reply announces 100 bytes but holds 5. What arrived is kept along with the status,
        // unlike a reply that breaks a size limit, which is thrown away whole.
        RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhello");
        RequestOptions options;
        options.url = server.url("/");
        EXPECT_EQ(f.send(options), "hello") << f.name;
        EXPECT_EQ(options.status, 200) << f.name;
    }
}

TEST(HttpRequestHeaders, WinInetReturnsTheRawBlockUpToItsBuffer)
{
    RawServer small("HTTP/1.1 201 Created\r\nX-A: 1\r\nContent-Length: 0\r\n\r\n");
    RequestOptions options;
    options.url = small.url("/");
    SendRequestWinInet(options);
    // The block comes back exactly as sent, from the status line to the closing blank line.
    EXPECT_EQ(options.returnedHeaders, "HTTP/1.1 201 Created\r\nX-A: 1\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(options.status, 201);

    // The long cookie makes the header block larger than WinInet's buffer. The body still arrives,
    // but the headers are lost, and with them the cookies. WinHttp gets the full cookie from the
    // same server.
    RawServer large("HTTP/1.1 200 OK\r\nSet-Cookie: big=" + std::string(5000, 'x') + "\r\nContent-Length: 2\r\n\r\nok");
    RequestOptions big;
    big.url = large.url("/");
    EXPECT_EQ(SendRequestWinInet(big), "ok");
    EXPECT_EQ(big.returnedHeaders, "");
    EXPECT_EQ(big.returnedCookies, "");
    RequestOptions viaWinHttp;
    viaWinHttp.url = large.url("/");
    SendRequestWinHttp(viaWinHttp);
    EXPECT_EQ(viaWinHttp.returnedCookies, "big=" + std::string(5000, 'x'));
}

TEST(HttpRequestProxy, BasicCredentialsGoToTheProxy)
{
    // A plain server plays the proxy. The .invalid domain is reserved and never resolves, so an
    // "ok" can only have come through it.
    RawServer proxy(OkReply);
    RequestOptions options;
    options.url = "http://pet.invalid/weather";
    options.proxy = "127.0.0.1:" + std::to_string(proxy.port());
    options.proxyUser = "user";
    options.proxyPassword = "pass";
    EXPECT_EQ(SendRequestWinHttp(options), "ok");
    const std::string head = proxy.firstHead();
    // A proxy is sent the full address in the request line, where a server gets only the path.
    EXPECT_EQ(requestLine(head), "GET http://pet.invalid/weather HTTP/1.1");
    EXPECT_NE(head.find("\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n"), std::string::npos) << head;

    RawServer noCredentials(OkReply);
    RequestOptions viaInet;
    viaInet.url = "http://pet.invalid/x";
    viaInet.proxy = "127.0.0.1:" + std::to_string(noCredentials.port());
    // No password is set here, and the request must go out without a Proxy-Authorization header.
    viaInet.proxyUser = "user";
    EXPECT_EQ(SendRequestWinInet(viaInet), "ok");
    EXPECT_EQ(requestLine(noCredentials.firstHead()), "GET http://pet.invalid/x HTTP/1.1");
    EXPECT_EQ(noCredentials.firstHead().find("Proxy-Authorization"), std::string::npos);
}

TEST(HttpRequestProxy, EnvironmentProxyIsIgnored)
{
    RawServer server(OkReply);
    ::setenv("http_proxy", "http://127.0.0.1:1", 1);
    ::setenv("HTTP_PROXY", "http://127.0.0.1:1", 1);
    // The variables name a proxy on port 1, so a request that obeyed them would not reach this
    // server and could not return "ok".
    for (const Flavour &f : Flavours) {
        RequestOptions options;
        options.url = server.url("/");
        EXPECT_EQ(f.send(options), "ok") << f.name;
    }
    ::unsetenv("http_proxy");
    ::unsetenv("HTTP_PROXY");
}

} // namespace

namespace {

// A server that answers with a body of the asked size, an endless body, or a huge header block: the
// reply is taken whole up to its bound and refused past it, by both flavours.
TEST(HttpRequestLimits, RepliesPastTheirBoundAreRefusedInsteadOfFillingTheMemory)
{
    LocalServer local;
    local.server.Get(R"(/body/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "text/plain");
    });
    local.server.Get("/endless", [](const httplib::Request &, httplib::Response &res) {
        // Sent in chunks, so no length is announced and the client has to notice the bound while
        // it reads.
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink &sink) {
            // Static so that the 64 KiB block is built once and not on each call. The provider
            // does not signal an end, so the reply goes on until the client hangs up and the write
            // fails.
            static const std::string block(64 * 1024, 'e');
            return sink.write(block.data(), block.size());
        });
    });
    local.server.Get(R"(/headers/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        // Each padding header takes a little over 1000 bytes, so 60 of them make about 60 KB,
        // which is accepted, and 200 about 200 KB, which is not.
        const std::string value(1000, 'h');
        for (unsigned long i = 0; i < std::stoul(req.matches[1]); ++i)
            res.set_header("X-Pad-" + std::to_string(i), value);
        res.set_content("ok", "text/plain");
    });
    local.start();

    // The body bound is inclusive: exactly MaxReplyBodyBytes is delivered in full, and one byte
    // more is refused.
    struct Case {
        std::string path;
        size_t bodySize; // 0: refused
    } cases[] = {
        {"/body/" + std::to_string(MaxReplyBodyBytes), MaxReplyBodyBytes},
        {"/body/" + std::to_string(MaxReplyBodyBytes + 1), 0},
        {"/endless", 0},
        {"/headers/60", 2},
        {"/headers/200", 0},
    };
    for (const Flavour &flavour : Flavours) {
        for (const Case &c : cases) {
            RequestOptions options;
            options.url = local.url(c.path);
            options.timeoutSeconds = 10;
            const std::string body = flavour.send(options);
            EXPECT_EQ(body.size(), c.bodySize) << flavour.name << " " << c.path;
            if (c.bodySize == 0) {
                // A refused reply looks like a failed connection: no status and no headers, even
                // though the server did answer.
                EXPECT_EQ(options.status, 0) << flavour.name << " " << c.path;
                EXPECT_EQ(options.returnedHeaders, "") << flavour.name << " " << c.path;
            } else {
                EXPECT_EQ(options.status, 200) << flavour.name << " " << c.path;
            }
        }
    }
}

} // namespace
