// The response header lines the HTTP reader uses, read with every number checked: a status line
// starts a new response (after a redirect), "Content-Length: N" and "Content-Range: bytes A-B/T"
// (T may be "*"). A number that is not plain decimal, negative or past 2^62, a range whose end is
// before its start, or a total that does not hold the range leaves the field unknown (-1).
#pragma once

#include <cstdint>
#include <string_view>

namespace wexbridge {

struct HttpHeaderFields {
    std::int64_t contentLength = -1;
    std::int64_t rangeStart = -1;
    std::int64_t rangeEnd = -1;   // inclusive
    std::int64_t rangeTotal = -1; // -1 also for "*"
};

enum class HttpHeaderLine { Status, ContentLength, ContentRange, Other };

// Reads one header line (as the transfer hands it over, with or without its CR LF) into
// `fields`; a status line resets them.
HttpHeaderLine ReadHttpHeaderLine(std::string_view line, HttpHeaderFields& fields);

} // namespace wexbridge
