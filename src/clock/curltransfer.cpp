#include "clock/curltransfer.h"

#include "clock/httptext.h"

#include <algorithm>
#include <mutex>

#include <curl/curl.h>

struct HttpRequestObject::Handles {
    CURL *easy = nullptr;
    CURLSH *cookieJar = nullptr;

    ~Handles()
    {
        // The easy handle lets go of the share first, or the share refuses to be freed.
        if (easy)
            curl_easy_cleanup(easy);
        if (cookieJar)
            curl_share_cleanup(cookieJar);
    }
};

namespace {

// The stop flag of the calling thread's requests (SetRequestStopFlag).
thread_local const std::atomic<bool> *t_stopFlag = nullptr;

// Called by libcurl about once a second even while nothing moves; a non-zero answer aborts.
int checkStop(void *flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0;
}

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks fill: the result, and whether the reply went past a bound (returning less than
// was handed over makes curl end the exchange at once).
struct Reception {
    TransferResult *result;
    size_t headerBytes = 0;
    bool tooLarge = false;
};

size_t appendBody(char *data, size_t size, size_t count, void *user)
{
    auto *reception = static_cast<Reception *>(user);
    std::string &body = reception->result->body;
    const size_t n = size * count; // curl always passes size 1
    if (n > MaxReplyBodyBytes - body.size()) {
        reception->tooLarge = true;
        return 0;
    }
    body.append(data, n);
    return n;
}

size_t appendHeader(char *data, size_t size, size_t count, void *user)
{
    auto *reception = static_cast<Reception *>(user);
    reception->headerBytes += size * count;
    if (reception->headerBytes > MaxReplyHeaderBytes) {
        reception->tooLarge = true;
        return 0;
    }
    TransferResult *result = reception->result;
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.starts_with("HTTP/")) {
        // A new response begins (after an interim 1xx or a followed redirect): keep only the last.
        result->statusLine = line;
        result->headerLines.clear();
    } else if (!line.empty()) {
        result->headerLines.push_back(std::move(line));
    }
    return size * count;
}

bool hasHeader(const std::vector<std::string> &lines, std::string_view name)
{
    return std::any_of(lines.begin(), lines.end(), [name](const std::string &line) {
        std::string found = HeaderName(line);
        return found.size() == name.size() && FindNoCase(found, name) == 0;
    });
}

// Header list for curl: the caller's lines, then blanks for what curl would add on its own, so the
// request carries exactly the headers we chose.
curl_slist *headerList(const std::vector<std::string> &lines)
{
    curl_slist *list = nullptr;
    auto add = [&list](const std::string &line) {
        if (curl_slist *grown = curl_slist_append(list, line.c_str()))
            list = grown;
    };
    for (const std::string &line : lines)
        add(line);
    for (const char *name : {"Accept", "Content-Type", "Expect"})
        if (!hasHeader(lines, name))
            add(std::string(name) + ":");
    return list;
}

} // namespace

HttpTimeouts HttpTimeouts::fromSeconds(int seconds)
{
    long ms = seconds >= 1 ? seconds * 1000L : 15000L;
    // Name resolution, connecting, sending and receiving each had the time; the whole exchange gets
    // their sum.
    return {ms, std::max(1L, (ms + 999) / 1000), 4 * ms};
}

HttpRequestObject::HttpRequestObject()
{
    initialiseCurlOnce();
    auto handles = std::make_unique<Handles>();
    handles->easy = curl_easy_init();
    handles->cookieJar = curl_share_init();
    if (!handles->easy || !handles->cookieJar)
        return;
    curl_share_setopt(handles->cookieJar, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    m_handles = std::move(handles);
}

HttpRequestObject::~HttpRequestObject() = default;

bool HttpRequestObject::isValid() const
{
    return m_handles != nullptr;
}

void SetRequestStopFlag(const std::atomic<bool> *flag)
{
    t_stopFlag = flag;
}

TransferResult PerformTransfer(HttpRequestObject &object, const TransferSpec &spec)
{
    TransferResult result;
    if (!object.isValid())
        return result;
    CURL *curl = object.handles()->easy;
    curl_easy_reset(curl);

    curl_easy_setopt(curl, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, spec.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);

    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, spec.timeouts.connectMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, spec.timeouts.idleSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, spec.timeouts.totalMs);

    // An empty proxy also keeps curl away from the proxy variables of the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, spec.proxy.c_str());
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (spec.credentials == TransferSpec::Credentials::ProxyBasic) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, spec.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, spec.password.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    } else if (spec.credentials == TransferSpec::Credentials::Server) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, spec.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, spec.password.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    }
    if (!spec.agent.empty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, spec.agent.c_str());

    if (spec.stackCookies) {
        curl_easy_setopt(curl, CURLOPT_SHARE, object.handles()->cookieJar);
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    } else {
        curl_easy_setopt(curl, CURLOPT_SHARE, static_cast<CURLSH *>(nullptr));
    }

    if (spec.verb == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (spec.verb == "POST" && spec.sendBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
    } else if (spec.verb == "GET" && !spec.sendBody) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, spec.verb.c_str());
    }
    if (spec.sendBody && spec.verb != "HEAD") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, spec.body.data());
    }

    curl_slist *headers = headerList(spec.headerLines);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    Reception reception{&result};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reception);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reception);
    if (t_stopFlag) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(t_stopFlag));
    }

    curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    if (reception.tooLarge)
        result = TransferResult{};

    // Nothing of this call may outlive it inside the reusable handle. The list of cookie files goes
    // too: curl_easy_reset forgets it without freeing it.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist *>(nullptr));
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, static_cast<char *>(nullptr));
    curl_slist_free_all(headers);
    return result;
}
