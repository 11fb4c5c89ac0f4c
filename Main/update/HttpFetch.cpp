// HTTP requests over libcurl for the update check.
#include "update/HttpFetch.h"

#include <curl/curl.h>

#include <mutex>

namespace update {

namespace {

struct Transfer {
    const FetchLimits* limits = nullptr;
    bool requireLength = false;
    const std::function<bool(std::int64_t)>* onLength = nullptr;
    const std::function<bool(const char*, std::size_t)>* sink = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    CURL* curl = nullptr;
    bool started = false;
    bool redirect = false;
    std::int64_t length = -1;
    std::uint64_t received = 0;
    std::string error;
};

bool Begin(Transfer* t) {
    t->started = true;
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status < 400) {
        // Followed by Fetch after the address is checked; the body is not wanted.
        t->redirect = true;
        return false;
    }
    if (status != 200) {
        t->error = "HTTP status " + std::to_string(status);
        return false;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t->length = length;
    if (t->requireLength && length < 0) {
        t->error = "no Content-Length";
        return false;
    }
    if (length >= 0 && std::uint64_t(length) > t->limits->maxBytes) {
        t->error = "too large";
        return false;
    }
    if (*t->onLength && !(*t->onLength)(length)) {
        t->error = "refused";
        return false;
    }
    return true;
}

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (!t->started && !Begin(t))
        return 0;
    t->received += n;
    if (t->received > t->limits->maxBytes || (t->length >= 0 && t->received > std::uint64_t(t->length))) {
        t->error = "too large";
        return 0;
    }
    if (!(*t->sink)(data, n)) {
        if (t->error.empty())
            t->error = "write failed";
        return 0;
    }
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel && t->cancel->load()) {
        t->error = "cancelled";
        return 1;
    }
    return 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithScheme(const std::string& url, const char* scheme) {
    const std::string s(scheme);
    if (url.size() <= s.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != s[i])
            return false;
    }
    return true;
}

// The host of "scheme://[user@]host[:port][/...]", lower case, without brackets.
std::string HostOf(const std::string& url) {
    const std::size_t begin = url.find("://");
    if (begin == std::string::npos)
        return {};
    std::string authority = url.substr(begin + 3, url.find_first_of("/?#", begin + 3) - (begin + 3));
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return {};
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    for (char& c : host)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return host;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1")
        return true;
    // 127.a.b.c written as four decimal parts.
    int parts = 0, value = -1;
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            if (value < 0 || value > 255)
                return false;
            if (parts == 0 && value != 127)
                return false;
            ++parts;
            value = -1;
        } else if (host[i] >= '0' && host[i] <= '9') {
            value = (value < 0 ? 0 : value * 10) + (host[i] - '0');
            if (value > 255)
                return false;
        } else {
            return false;
        }
    }
    return parts == 4;
}

} // namespace

bool IsTrustedTransport(const std::string& url) {
    if (StartsWithScheme(url, "https://"))
        return !HostOf(url).empty();
    return StartsWithScheme(url, "http://") && IsLoopbackHost(HostOf(url));
}

FetchResult Fetch(const std::string& firstUrl, const FetchLimits& limits, bool requireLength,
                  const std::function<bool(std::int64_t)>& onLength,
                  const std::function<bool(const char*, std::size_t)>& sink, const std::atomic<bool>* cancel) {
    FetchResult result;
    GlobalInit();
    std::string url = firstUrl;
    constexpr int kMaxRedirects = 5;
    for (int hop = 0;; ++hop) {
        const bool web = StartsWithScheme(url, "https://") || StartsWithScheme(url, "http://");
        if (limits.plainHttpAnyHost ? !web || HostOf(url).empty() : !IsTrustedTransport(url)) {
            result.error = hop == 0 ? "not an https address: " + url : "redirected to an address that is not https: " + url;
            return result;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            result.error = "no HTTP session";
            return result;
        }
        Transfer t;
        t.limits = &limits;
        t.requireLength = requireLength;
        t.onLength = &onLength;
        t.sink = &sink;
        t.cancel = cancel;
        t.curl = curl;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_USERAGENT, limits.agent);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, one checked hop at a time.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
        if (limits.stallTimeoutSeconds > 0) {
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallTimeoutSeconds);
        }
        if (!limits.caFile.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, limits.caFile.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        const CURLcode code = curl_easy_perform(curl);
        if (code == CURLE_OK && !t.started)
            Begin(&t); // an empty body never reached the write callback
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        if (t.redirect) {
            const char* next = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
            const std::string target = next ? next : "";
            curl_easy_cleanup(curl);
            if (target.empty()) {
                result.error = "HTTP status " + std::to_string(result.status) + " without a new address";
                return result;
            }
            if (hop == kMaxRedirects) {
                result.error = "too many redirects";
                return result;
            }
            url = target;
            continue;
        }
        result.contentLength = t.length;
        if (!t.error.empty())
            result.error = t.error;
        else if (code != CURLE_OK)
            result.error = curl_easy_strerror(code);
        else if (t.length >= 0 && t.received != std::uint64_t(t.length))
            result.error = "incomplete";
        result.ok = result.error.empty();
        curl_easy_cleanup(curl);
        return result;
    }
}

FetchResult FetchToString(const std::string& url, const FetchLimits& limits, std::string* body) {
    body->clear();
    return Fetch(url, limits, false, {}, [&](const char* d, std::size_t n) {
        body->append(d, n);
        return true;
    }, nullptr);
}

} // namespace update
