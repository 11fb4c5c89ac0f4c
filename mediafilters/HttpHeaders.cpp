// Checked reading of the HTTP reader's response headers.
#include "HttpHeaders.h"

#include <charconv>
#include <strings.h>

namespace wexbridge {

namespace {

constexpr std::int64_t kLargest = std::int64_t(1) << 62;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && strncasecmp(s.data(), prefix.data(), prefix.size()) == 0;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A plain decimal number in [0, 2^62]; -1 otherwise.
std::int64_t Number(std::string_view s) {
    if (s.empty() || s.size() > 19)
        return -1;
    std::int64_t v = -1;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0 || v > kLargest)
        return -1;
    return v;
}

} // namespace

HttpHeaderLine ReadHttpHeaderLine(std::string_view line, HttpHeaderFields& fields) {
    if (StartsWithNoCase(line, "HTTP/")) {
        fields = HttpHeaderFields{};
        return HttpHeaderLine::Status;
    }
    if (StartsWithNoCase(line, "content-length:")) {
        fields.contentLength = Number(Trim(line.substr(15)));
        return HttpHeaderLine::ContentLength;
    }
    if (!StartsWithNoCase(line, "content-range:"))
        return HttpHeaderLine::Other;
    fields.rangeStart = fields.rangeEnd = fields.rangeTotal = -1;
    std::string_view v = Trim(line.substr(14));
    if (!StartsWithNoCase(v, "bytes"))
        return HttpHeaderLine::ContentRange;
    v = Trim(v.substr(5));
    const std::size_t dash = v.find('-'), slash = v.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return HttpHeaderLine::ContentRange;
    const std::int64_t a = Number(Trim(v.substr(0, dash)));
    const std::int64_t b = Number(Trim(v.substr(dash + 1, slash - dash - 1)));
    const std::string_view totalText = Trim(v.substr(slash + 1));
    const std::int64_t total = totalText == "*" ? -1 : Number(totalText);
    if (a < 0 || b < a || (totalText != "*" && (total < 0 || total <= b)))
        return HttpHeaderLine::ContentRange;
    fields.rangeStart = a;
    fields.rangeEnd = b;
    fields.rangeTotal = total;
    return HttpHeaderLine::ContentRange;
}

} // namespace wexbridge
