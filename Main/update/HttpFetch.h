// Small HTTPS requests of the update check over libcurl: https addresses only (plain http only
// to a loopback address, where the tests' server runs), every redirect checked by the same rule
// before it is followed, connection and overall timeouts, and a cap on the size accepted.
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
    std::string caFile; // a certificate authority to trust besides the system's (tests' servers)
    bool plainHttpAnyHost = false; // http to any host too (sources whose server is a setting)
    long stallTimeoutSeconds = 0;  // fail after this long without a received byte (0: none)
    const char* agent = "Sarvodan";
};

struct FetchResult {
    bool ok = false;        // transfer completed with status 200, full length, within the cap
    long status = 0;        // HTTP status, 0 when none arrived
    std::int64_t contentLength = -1;
    std::string error;      // why it was not ok
};

// True for https addresses, and for http addresses whose host is a loopback address
// (127.0.0.0/8, ::1, localhost). Everything the update check requests or is redirected to must
// pass this.
bool IsTrustedTransport(const std::string& url);

// The body into memory.
FetchResult FetchToString(const std::string& url, const FetchLimits& limits, std::string* body);

// The body through a sink (false from the sink aborts). `onLength` runs once the headers are in,
// with the Content-Length (-1 when absent); returning false aborts. `cancel` is read during the
// transfer.
FetchResult Fetch(const std::string& url, const FetchLimits& limits, bool requireLength,
                  const std::function<bool(std::int64_t)>& onLength,
                  const std::function<bool(const char*, std::size_t)>& sink, const std::atomic<bool>* cancel);

} // namespace update
