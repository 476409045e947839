#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// The two synchronous HTTP request routines. Both block the calling thread until the exchange is
// over or a time-out ends it; neither throws nor reports errors: an unreachable host, a refused
// connection or a time-out give an empty body and empty returned headers (a reply cut short gives
// what arrived). Certificates of https servers are always verified; only http and https are spoken.
//
// A reply whose body grows past MaxReplyBodyBytes, or whose header block passes MaxReplyHeaderBytes,
// is refused like an unreachable host (empty body, headers and status): the weather service and the
// time source answer over plain http, and a hostile answer must not fill the memory.
inline constexpr std::size_t MaxReplyBodyBytes = 8u << 20;
inline constexpr std::size_t MaxReplyHeaderBytes = 128u << 10;

// Time-outs of one exchange. connectMs bounds name resolution and connecting; a transfer that
// moves no byte for idleSeconds ends; totalMs bounds the whole exchange, redirects included.
struct HttpTimeouts {
    long connectMs = 60000;
    long idleSeconds = 30;
    long totalMs = 120000;

    // The time-outs of a request object that were never set: 60 s to connect, 30 s idle.
    static HttpTimeouts objectDefaults() { return {}; }
    // Every phase bounded by seconds (values below 1 mean 15).
    static HttpTimeouts fromSeconds(int seconds);
};

// A reusable request object: it keeps its connections open for the next request to the same server,
// its own cookies (those set while the caller gave no cookies) and the time-outs last set on it.
// Use from one thread at a time.
class HttpRequestObject {
public:
    HttpRequestObject();
    ~HttpRequestObject();
    HttpRequestObject(const HttpRequestObject &) = delete;
    HttpRequestObject &operator=(const HttpRequestObject &) = delete;

    // False when the underlying handles could not be made; requests through it then return empty.
    bool isValid() const;

    struct Handles;
    Handles *handles() const { return m_handles.get(); }
    HttpTimeouts timeouts;

private:
    std::unique_ptr<Handles> m_handles;
};

// Options of both routines, in their documented order. Fields marked out are filled by the call;
// in/out fields may be changed by it.
struct RequestOptions {
    std::string url;
    // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT; others count as 0.
    int method = 0;
    // Request body when bodyBytes is empty.
    std::string bodyText;
    // in/out. Given (even empty): these cookies are sent and the routine, not the HTTP stack, handles
    // cookies; any "Cookie:" inside is removed. Not given: the stack keeps cookies by itself.
    std::optional<std::string> cookies;
    // out: the cookies the reply set, "a=1; b=2"; merged with the given cookies when mergeCookies.
    std::string returnedCookies;
    // Extra request headers, lines separated by CR LF.
    std::string headers;
    // out: the response header block (WinHttp: header lines; WinInet: status line, header lines and
    // the closing empty line, or nothing when that is 5000 bytes or more).
    std::string returnedHeaders;
    // out: HTTP status of the final response, 0 without one. Set by both routines.
    int status = 0;
    bool noRedirect = false;
    // in/out. Request body as bytes; wins over bodyText.
    std::string bodyBytes;
    // "host:port" of an http proxy; empty = direct (proxy variables of the environment are ignored).
    std::string proxy;
    // -1 keeps the request object's own time-outs; other values below 1 mean 15 s.
    int timeoutSeconds = 15;
    std::string proxyUser;
    std::string proxyPassword;
    // 1: the credentials are for the proxy and sent at once as Basic; 0: for the server, given when
    // it asks for them. Used only with a proxy and a proxy user.
    int proxyCredentialFlag = 1;
    // A request object to reuse (WinHttp flavour only); none = a new one for this call.
    HttpRequestObject *requestObject = nullptr;
    bool mergeCookies = true;
    bool completeHeaders = true;
    bool normaliseHeaderNames = true;
};

// The request with its fixed set of headers: default headers completed before names
// are normalised, a "Connection: keep-alive" line of the extra headers left out, headers of the final
// response without its status line. Returns the response body.
std::string SendRequestWinHttp(RequestOptions &options);

// The request as WinInet made it: names normalised before the defaults are completed ("Accept: */*"
// when there are no extra headers), the user agent taken from a User-Agent line or a fixed browser
// string, no body for GET, the raw response headers. Honours timeoutSeconds like the WinHttp flavour
// (never -1 here: that means 15 s) and ignores requestObject. Returns the response body.
std::string SendRequestWinInet(RequestOptions &options);

// Requests made later on the calling thread end within about a second once *flag becomes true, as if
// they had timed out; nullptr (the default) lets them run their course. For a worker that must stop
// promptly while a server keeps it waiting. flag must outlive those requests.
void SetRequestStopFlag(const std::atomic<bool> *flag);
