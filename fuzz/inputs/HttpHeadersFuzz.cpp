// Fuzz target: response header lines for the HTTP reader, the input split at line feeds. Whatever
// the lines, a range taken is ordered and held by its total.
#include "HttpHeaders.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    wexbridge::HttpHeaderFields f;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        wexbridge::ReadHttpHeaderLine(text.substr(0, end == std::string_view::npos ? text.size() : end + 1), f);
        if (f.rangeStart >= 0 && (f.rangeEnd < f.rangeStart || (f.rangeTotal >= 0 && f.rangeTotal <= f.rangeEnd)))
            __builtin_trap();
        if (f.contentLength < -1)
            __builtin_trap();
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return 0;
}
