// CHTTPStream over libcurl.
#include "HttpStream.h"

#include "HttpHeaders.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace wexbridge {

struct CHTTPStream::Transfer {
    CHTTPStream* stream = nullptr;
    LONGLONG want = 0;    // first byte wanted
    LONGLONG length = -1; // bytes wanted, -1: to the end
    LONGLONG offset = 0;  // offset of the next body byte in the file
    bool offsetKnown = false;
    BYTE* buffer = nullptr; // null: collect into `collected`
    std::vector<BYTE>* collected = nullptr;
    LONGLONG got = 0;
    bool done = false; // everything wanted has arrived; the rest of the body is not needed
    long status = 0;
    LONGLONG contentLength = -1;
    LONGLONG rangeStart = -1, rangeTotal = -1;
    std::string etag, lastModified;
    bool refused = false; // an error status or another version of the file: not retried
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(const char* s, std::size_t n, const char* prefix) {
    std::size_t p = std::strlen(prefix);
    return n >= p && strncasecmp(s, prefix, p) == 0;
}

// A header's value without the blanks around it.
std::string HeaderValue(const std::string& line, std::size_t nameLength) {
    const std::size_t begin = line.find_first_not_of(" \t", nameLength);
    if (begin == std::string::npos)
        return {};
    const std::size_t end = line.find_last_not_of(" \t\r\n");
    return end < begin ? std::string() : line.substr(begin, end - begin + 1);
}

} // namespace

CHTTPStream::CHTTPStream() {
    GlobalInit();
}

CHTTPStream::~CHTTPStream() {
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_slist_free_all(static_cast<curl_slist*>(ifRange_));
}

bool CHTTPStream::IsWebAddress(const std::string& url) {
    return StartsWithNoCase(url.c_str(), url.size(), "http://") ||
           StartsWithNoCase(url.c_str(), url.size(), "https://");
}

std::size_t CHTTPStream::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    HttpHeaderFields fields{t->contentLength, t->rangeStart, -1, t->rangeTotal};
    switch (ReadHttpHeaderLine(std::string_view(data, n), fields)) {
    case HttpHeaderLine::Status: // a new response (after a redirect): start over
        t->contentLength = t->rangeStart = t->rangeTotal = -1;
        t->offsetKnown = false;
        t->etag.clear();
        t->lastModified.clear();
        break;
    case HttpHeaderLine::ContentLength:
        t->contentLength = fields.contentLength;
        break;
    case HttpHeaderLine::ContentRange:
        t->rangeStart = fields.rangeStart;
        t->rangeTotal = fields.rangeTotal;
        break;
    case HttpHeaderLine::Other:
        // The validators a resumed download must match.
        if (StartsWithNoCase(data, n, "etag:"))
            t->etag = HeaderValue(std::string(data, n), 5);
        else if (StartsWithNoCase(data, n, "last-modified:"))
            t->lastModified = HeaderValue(std::string(data, n), 14);
        break;
    }
    return n;
}

std::size_t CHTTPStream::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (!t->offsetKnown) {
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(t->stream->curl_), CURLINFO_RESPONSE_CODE, &status);
        t->status = status;
        if (status != 200 && status != 206) {
            t->refused = true;
            return 0; // an error page is not the file
        }
        CHTTPStream* s = t->stream;
        const bool changed = !s->etag_.empty()          ? t->etag != s->etag_
                             : !s->lastModified_.empty() ? t->lastModified != s->lastModified_
                                                         : false;
        if ((s->ranged_ && status == 200) || changed) {
            t->refused = true;
            return 0; // another version of the file, or the whole of it where a range was asked for
        }
        t->offset = status == 206 && t->rangeStart >= 0 ? t->rangeStart : 0;
        t->offsetKnown = true;
    }
    std::size_t used = 0;
    // Bytes before the wanted position (a server that ignored the range) are skipped.
    if (t->offset < t->want) {
        LONGLONG skip = std::min<LONGLONG>(t->want - t->offset, LONGLONG(n));
        used += std::size_t(skip);
        t->offset += skip;
    }
    if (used < n && t->offset >= t->want) {
        LONGLONG room =
            t->length < 0 ? LONGLONG(n - used) : std::min<LONGLONG>(t->length - t->got, LONGLONG(n - used));
        if (t->buffer) {
            std::memcpy(t->buffer + t->got, data + used, std::size_t(room));
        } else {
            if (LONGLONG(t->collected->size()) + room > kMaxUnsizedBytes)
                return 0;
            t->collected->insert(t->collected->end(), data + used, data + used + room);
        }
        t->got += room;
        t->offset += room;
    }
    if (t->length >= 0 && t->got >= t->length) {
        t->done = true;
        return 0; // enough: end this transfer
    }
    return n;
}

int CHTTPStream::OnProgress(void* user, long long, long long, long long, long long) {
    auto* t = static_cast<Transfer*>(user);
    return t->stream->abort_.load(std::memory_order_acquire) ? 1 : 0;
}

HRESULT CHTTPStream::Fetch(LONGLONG position, LONGLONG length, Transfer& t) {
    if (abort_.load(std::memory_order_acquire))
        return E_ABORT;
    CURL* c = static_cast<CURL*>(curl_);
    t.stream = this;
    t.want = position;
    t.length = length;
    char range[64];
    if (length > 0)
        std::snprintf(range, sizeof range, "%lld-%lld", static_cast<long long>(position),
                      static_cast<long long>(position + length - 1));
    else
        std::snprintf(range, sizeof range, "%lld-", static_cast<long long>(position));
    curl_easy_setopt(c, CURLOPT_RANGE, range);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    CURLcode r = curl_easy_perform(c);
    if (t.done)
        return S_OK;
    if (r == CURLE_ABORTED_BY_CALLBACK)
        return E_ABORT;
    if (r != CURLE_OK || !t.offsetKnown)
        return E_FAIL;
    return S_OK; // the body ended (short only at the end of the file)
}

HRESULT CHTTPStream::Open(const std::string& url) {
    if (!IsWebAddress(url))
        return E_INVALIDARG;
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_ = curl_easy_init();
    if (!curl_)
        return E_OUTOFMEMORY;
    CURL* c = static_cast<CURL*>(curl_);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "HTTPStream");
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // direct access: no proxy, also none from the environment
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, stallSeconds_);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, stallSeconds_);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CHTTPStream::OnData);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &CHTTPStream::OnHeader);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CHTTPStream::OnProgress);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    url_ = url;
    whole_ = false;
    body_.clear();
    ranged_ = false;
    etag_.clear();
    lastModified_.clear();
    curl_slist_free_all(static_cast<curl_slist*>(ifRange_));
    ifRange_ = nullptr;
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);

    // Ask for the first byte: the response tells the length (Content-Range total, or the
    // Content-Length of a server that ignores ranges).
    BYTE first = 0;
    Transfer probe;
    probe.buffer = &first;
    HRESULT hr = Fetch(0, 1, probe);
    if (FAILED(hr))
        return hr == E_ABORT ? hr : E_FAIL;
    if (probe.status == 206 && probe.rangeTotal >= 0) {
        length_ = probe.rangeTotal;
        // Every later request names the version it continues.
        ranged_ = true;
        etag_ = probe.etag;
        lastModified_ = etag_.empty() ? probe.lastModified : std::string();
        const std::string& validator = etag_.empty() ? lastModified_ : etag_;
        if (!validator.empty()) {
            ifRange_ = curl_slist_append(nullptr, ("If-Range: " + validator).c_str());
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(ifRange_));
        }
    } else if (probe.status == 200 && probe.contentLength >= 0) {
        length_ = probe.contentLength;
    } else if (probe.status == 200 || probe.status == 206) {
        // No length at all: the body is read whole and served from memory.
        Transfer all;
        all.collected = &body_;
        hr = Fetch(0, -1, all);
        if (FAILED(hr) || all.status != 200) {
            body_.clear();
            return E_FAIL;
        }
        whole_ = true;
        length_ = LONGLONG(body_.size());
    } else {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CHTTPStream::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) {
    if (read)
        *read = 0;
    if (!curl_ || position < 0 || length < 0 || !buffer)
        return E_UNEXPECTED;
    LONGLONG n = std::min<LONGLONG>(length, std::max<LONGLONG>(0, length_ - position));
    if (n == 0)
        return length == 0 ? S_OK : S_FALSE;
    if (whole_) {
        std::memcpy(buffer, body_.data() + position, std::size_t(n));
        if (read)
            *read = LONG(n);
        return n == length ? S_OK : S_FALSE;
    }
    LONGLONG got = 0;
    for (int resumes = 0;; ++resumes) {
        Transfer t;
        t.buffer = buffer + got;
        const HRESULT hr = Fetch(position + got, n - got, t);
        got += t.got;
        if (read)
            *read = LONG(got);
        if (hr == E_ABORT)
            return hr;
        if (got >= n)
            break;
        // The connection ended before the bytes the length promised: go on from there, unless
        // the server refused or has another version of the file.
        if (t.refused || resumes == kMaxResumes)
            return E_FAIL;
    }
    return n == length ? S_OK : S_FALSE;
}

HRESULT CHTTPStream::Size(LONGLONG* total, LONGLONG* available) {
    if (total)
        *total = length_;
    if (available)
        *available = length_;
    return S_OK;
}

} // namespace wexbridge
