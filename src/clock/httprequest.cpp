/*
 * Two ways of sending one HTTP request, each translating RequestOptions into a TransferSpec,
 * handing it to PerformTransfer and writing headers, cookies and status back into the options
 * while the body is returned. Both clear the output fields first, so a failed request leaves
 * nothing from an earlier call. They differ in when header names are normalised, where the user
 * agent goes, which request object is used and how the returned headers look.
 */
#include "clock/httprequest.h"

#include "clock/curltransfer.h"
#include "clock/httptext.h"

#include <array>

namespace {

// MethodGet and MethodPost are positions in this list, as are the caller's method numbers, so the
// order must stay.
constexpr std::array<const char *, 8> Verbs = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
constexpr int MethodGet = 0;
constexpr int MethodPost = 1;
constexpr const char *DefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
// The raw header block of the WinInet flavour is read into a buffer of this size, its zero included.
constexpr size_t RawHeaderBuffer = 5000;

// A method number outside the list counts as GET, which also keeps the index into Verbs in range.
int methodIndex(int method)
{
    return method >= 0 && method < static_cast<int>(Verbs.size()) ? method : MethodGet;
}

// Appends the default header lines missing from h, each with its leading CR LF.
void completeHeaders(std::string &h, const std::string &url, int method, bool withUserAgent)
{
    auto addMissing = [&h](const char *name, const std::string &line) {
        if (FindNoCase(h, name) == std::string::npos)
            h += "\r\n" + line;
    };
    addMissing("Accept:", "Accept: */*");
    addMissing("Referer:", "Referer: " + url);
    addMissing("Accept-Language:", "Accept-Language: zh-cn");
    // The WinInet flavour passes false, since its agent travels in spec.agent and not as a header
    // line.
    if (withUserAgent)
        addMissing("User-Agent:", std::string("User-Agent: ") + DefaultAgent);
    if (method == MethodPost)
        addMissing("Content-Type:", "Content-Type: application/x-www-form-urlencoded");
}

// "Name: Value" as curl wants it; an empty value needs the ";" form to be sent at all.
std::string curlHeader(const std::string &name, const std::string &value)
{
    return value.empty() ? name + ";" : name + ": " + value;
}

// Empty lines are dropped, so the CR LF that completeHeaders puts before its first line adds
// nothing when the block was empty. Text without CR LF comes back as a single line.
std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find("\r\n", start);
        std::string_view line = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!line.empty())
            out.emplace_back(line);
        if (at == std::string_view::npos)
            return out;
        start = at + 2;
    }
}

std::string eraseNoCase(std::string text, std::string_view what)
{
    // The search goes on from the cut itself, because the text behind it has moved there.
    for (size_t at = FindNoCase(text, what); at != std::string::npos; at = FindNoCase(text, what, at))
        text.erase(at, what.size());
    return text;
}

// Reads returnedHeaders, so it must run after they are filled in. Without cookies from the caller
// there is nothing to merge, and only those of the reply are returned.
void finishCookies(RequestOptions &options)
{
    options.returnedCookies = CollectCookies(options.returnedHeaders);
    if (options.mergeCookies && options.cookies)
        options.returnedCookies = MergeCookies(*options.cookies, options.returnedCookies);
}

} // namespace

std::string SendRequestWinHttp(RequestOptions &options)
{
    options.returnedHeaders.clear();
    options.returnedCookies.clear();
    options.status = 0;
    const int method = methodIndex(options.method);

    // Serves this call alone; an object from the caller keeps its connection, cookies and timeouts
    // for the next request.
    HttpRequestObject ownObject;
    HttpRequestObject &object = options.requestObject ? *options.requestObject : ownObject;
    if (!object.isValid())
        return {};
    // With -1 the object's present timeouts stay in force. Other values are stored in the object
    // and so also hold for later calls that pass -1; anything below 1 becomes 15 seconds.
    if (options.timeoutSeconds != -1)
        object.timeouts = HttpTimeouts::fromSeconds(options.timeoutSeconds);

    TransferSpec spec;
    spec.url = options.url;
    spec.verb = Verbs[static_cast<size_t>(method)];
    spec.timeouts = object.timeouts;
    spec.proxy = options.proxy;
    spec.followRedirects = !options.noRedirect;

    std::string h = options.headers;
    // The defaults go in before the names are normalised, so the added lines pass through that
    // step too.
    if (options.completeHeaders)
        completeHeaders(h, options.url, method, true);
    if (options.normaliseHeaderNames)
        h = NormaliseHeaderNames(h);

    // Without a proxy and a proxy user, or with a flag other than 0 or 1, the credentials stay
    // None and PerformTransfer ignores user and password.
    if (!options.proxy.empty() && !options.proxyUser.empty()) {
        spec.user = options.proxyUser;
        spec.password = options.proxyPassword;
        if (options.proxyCredentialFlag == 1)
            spec.credentials = TransferSpec::Credentials::ProxyBasic;
        else if (options.proxyCredentialFlag == 0)
            spec.credentials = TransferSpec::Credentials::Server;
    }

    // Either the caller manages the cookies or the request object does, so the two sources never
    // mix in one request.
    spec.stackCookies = !options.cookies;
    if (options.cookies) {
        std::string &cookies = *options.cookies;
        // This changes the caller's own string, which finishCookies later merges with the reply's
        // cookies. The header name must go because it is put in front again below.
        if (FindNoCase(cookies, "Cookie:") != std::string::npos)
            cookies = eraseNoCase(cookies, "Cookie:");
        if (!HeaderValue("Cookie:" + cookies).empty())
            spec.headerLines.push_back(curlHeader("Cookie", HeaderValue("Cookie:" + cookies)));
    }

    // In a block of several lines "Connection: keep-alive" is left out, as HTTP/1.1 keeps
    // connections open by default; a header standing alone is sent as it is.
    auto addLine = [&spec](const std::string &line, bool skipKeepAlive) {
        std::string name = HeaderName(line);
        std::string value = HeaderValue(line);
        if (name.empty() || (skipKeepAlive && name == "Connection" && value == "keep-alive"))
            return;
        spec.headerLines.push_back(curlHeader(name, value));
    };
    if (h.find("\r\n") == std::string::npos) {
        addLine(h, false);
    } else {
        for (const std::string &line : lines(h))
            addLine(line, true);
    }

    // Bytes take precedence over text. Methods other than GET announce a body even when it is
    // empty, though PerformTransfer sends none for HEAD.
    spec.body = options.bodyBytes.empty() ? options.bodyText : options.bodyBytes;
    spec.sendBody = method != MethodGet || !spec.body.empty();

    TransferResult result = PerformTransfer(object, spec);
    for (const std::string &line : result.headerLines)
        options.returnedHeaders += line + "\r\n";
    options.status = result.status;
    finishCookies(options);
    // A member of a local is not moved on return by itself; without std::move the whole body would
    // be copied.
    return std::move(result.body);
}

std::string SendRequestWinInet(RequestOptions &options)
{
    options.returnedHeaders.clear();
    options.returnedCookies.clear();
    options.status = 0;
    const int method = methodIndex(options.method);

    std::string h = options.headers;
    if (options.normaliseHeaderNames)
        h = NormaliseHeaderNames(h);

    TransferSpec spec;
    spec.verb = Verbs[static_cast<size_t>(method)];
    std::string scheme = options.url.substr(0, 8);
    for (char &c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool secure = scheme == "https://";

    if (FindNoCase(h, "User-Agent:") != std::string::npos) {
        // The extra CR LF gives an agent on the last line an end to be found by.
        spec.agent = Trimmed(TextBetween(h + "\r\n", "User-Agent:", "\r\n"));
        if (spec.agent.empty())
            spec.agent = HeaderValue(h);
    } else {
        spec.agent = DefaultAgent;
    }

    // The request is made from the parts WinInet was given: host, port and path.
    spec.url = std::string(secure ? "https://" : "http://") + UrlHost(options.url, false) + ":" +
               std::to_string(UrlPort(options.url)) + UrlPath(options.url);
    spec.proxy = options.proxy;
    spec.followRedirects = !options.noRedirect;
    spec.timeouts = HttpTimeouts::fromSeconds(options.timeoutSeconds);
    spec.stackCookies = !options.cookies;

    if (options.completeHeaders) {
        // Starting with a real line keeps the block from opening with a CR LF.
        if (h.empty())
            h = "Accept: */*";
        completeHeaders(h, options.url, method, false);
    }
    if (options.cookies && !options.cookies->empty()) {
        const std::string &cookies = *options.cookies;
        // Cookies that already contain the header name are added as complete lines; others get the
        // name in front.
        h += cookies.find("Cookie:") != std::string::npos ? "\r\n" + cookies : "\r\nCookie: " + cookies;
    }
    for (const std::string &line : lines(h)) {
        std::string name = HeaderName(line);
        if (!name.empty())
            spec.headerLines.push_back(curlHeader(name, HeaderValue(line)));
    }

    // A GET carries no body here, even if one is set. For the other methods the text is copied
    // into the caller's bodyBytes, which then take precedence if the same options are used again.
    if (method != MethodGet) {
        if (options.bodyBytes.empty())
            options.bodyBytes = options.bodyText;
        spec.body = options.bodyBytes;
        spec.sendBody = true;
    }

    // A new object for each call, so cookies it stores last only through this request and its
    // redirects.
    HttpRequestObject object;
    TransferResult result = PerformTransfer(object, spec);
    // No status line means no usable reply, so the returned headers stay empty, and the cookies
    // read from them too.
    if (!result.statusLine.empty()) {
        std::string raw = result.statusLine + "\r\n";
        for (const std::string &line : result.headerLines)
            raw += line + "\r\n";
        raw += "\r\n";
        // One byte is kept for the closing zero: a block of 4999 bytes is returned, one of 5000 is
        // not, while status and body still are.
        if (raw.size() < RawHeaderBuffer)
            options.returnedHeaders = std::move(raw);
    }
    options.status = result.status;
    finishCookies(options);
    return std::move(result.body);
}
