// Small HTTP(S) requests of the update check over libcurl: only http and https, redirects
// limited to those two, connection and overall timeouts, and a cap on the size accepted.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace update {

struct FetchLimits {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    std::uint64_t maxBytes = 1 << 20;
};

struct FetchResult {
    bool ok = false;        // transfer completed with status 200, full length, within the cap
    long status = 0;        // HTTP status, 0 when none arrived
    std::int64_t contentLength = -1;
    std::string error;      // why it was not ok
};

// True for "http://..." and "https://..." (case-insensitive scheme) addresses.
bool IsWebAddress(const std::string& url);

// The body into memory.
FetchResult FetchToString(const std::string& url, const FetchLimits& limits, std::string* body);

// The body through a sink (false from the sink aborts). `onLength` runs once the headers are in,
// with the Content-Length (-1 when absent); returning false aborts. `cancel` is read during the
// transfer.
FetchResult Fetch(const std::string& url, const FetchLimits& limits, bool requireLength,
                  const std::function<bool(std::int64_t)>& onLength,
                  const std::function<bool(const char*, std::size_t)>& sink, const std::atomic<bool>* cancel);

} // namespace update
