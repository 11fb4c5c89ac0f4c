// The HTTP reader's header lines as servers send them, well-formed and not: lengths and ranges are
// taken only when every number is plain, in range and consistent.
#include "HttpHeaders.h"

#include <gtest/gtest.h>

namespace wexbridge {

TEST(HttpHeaders, LengthsAndRangesAreCheckedWhereTheyAreRead) {
    const struct {
        const char* line;
        HttpHeaderLine kind;
        std::int64_t length, start, end, total;
    } cases[] = {
        {"Content-Length: 1000\r\n", HttpHeaderLine::ContentLength, 1000, -1, -1, -1},
        {"content-length:5000000000\r\n", HttpHeaderLine::ContentLength, 5000000000, -1, -1, -1},
        {"Content-Length: -5\r\n", HttpHeaderLine::ContentLength, -1, -1, -1, -1},
        {"Content-Length: 99999999999999999999999\r\n", HttpHeaderLine::ContentLength, -1, -1, -1, -1},
        {"Content-Length: 12abc\r\n", HttpHeaderLine::ContentLength, -1, -1, -1, -1},
        {"Content-Length:\r\n", HttpHeaderLine::ContentLength, -1, -1, -1, -1},
        {"Content-Range: bytes 0-0/100000\r\n", HttpHeaderLine::ContentRange, -1, 0, 0, 100000},
        {"Content-Range: bytes 4294967296-4294967300/5368709120\r\n", HttpHeaderLine::ContentRange, -1,
         4294967296, 4294967300, 5368709120},
        {"Content-Range: bytes 10-20/*\r\n", HttpHeaderLine::ContentRange, -1, 10, 20, -1},
        {"Content-Range: bytes 20-10/100\r\n", HttpHeaderLine::ContentRange, -1, -1, -1, -1},
        {"Content-Range: bytes 0-99/99\r\n", HttpHeaderLine::ContentRange, -1, -1, -1, -1},
        {"Content-Range: bytes -5-10/100\r\n", HttpHeaderLine::ContentRange, -1, -1, -1, -1},
        {"Content-Range: bytes */100\r\n", HttpHeaderLine::ContentRange, -1, -1, -1, -1},
        {"Content-Range: items 0-1/2\r\n", HttpHeaderLine::ContentRange, -1, -1, -1, -1},
        {"Content-Range: bytes 0-9223372036854775807/9223372036854775807\r\n", HttpHeaderLine::ContentRange, -1,
         -1, -1, -1},
        {"Content-Type: video/mpeg\r\n", HttpHeaderLine::Other, -1, -1, -1, -1},
        {"\r\n", HttpHeaderLine::Other, -1, -1, -1, -1},
        {"HTTP/1.1 206 Partial Content\r\n", HttpHeaderLine::Status, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        HttpHeaderFields f;
        EXPECT_EQ(ReadHttpHeaderLine(c.line, f), c.kind) << c.line;
        EXPECT_EQ(f.contentLength, c.length) << c.line;
        EXPECT_EQ(f.rangeStart, c.start) << c.line;
        EXPECT_EQ(f.rangeEnd, c.end) << c.line;
        EXPECT_EQ(f.rangeTotal, c.total) << c.line;
    }
    // A new response (after a redirect) forgets the fields of the one before.
    HttpHeaderFields f;
    ReadHttpHeaderLine("Content-Length: 10", f);
    ReadHttpHeaderLine("Content-Range: bytes 0-1/10", f);
    ReadHttpHeaderLine("HTTP/1.1 200 OK", f);
    EXPECT_EQ(f.contentLength, -1);
    EXPECT_EQ(f.rangeTotal, -1);
}

} // namespace wexbridge
