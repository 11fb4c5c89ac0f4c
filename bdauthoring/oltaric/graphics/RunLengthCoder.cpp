// The run-length coder of graphics objects.
#include "RunLengthCoder.h"

#include <algorithm>

namespace oltaric {
namespace {

constexpr int kMaxRun = 16383;

void PutRun(std::uint8_t c, int n, std::vector<std::uint8_t>& out) {
    if (c != 0 && n <= 2) {
        out.insert(out.end(), std::size_t(n), c);
    } else if (n < 64) {
        out.push_back(0x00);
        out.push_back(std::uint8_t((c ? 0x80 : 0x00) | n));
        if (c)
            out.push_back(c);
    } else {
        out.push_back(0x00);
        out.push_back(std::uint8_t((c ? 0xC0 : 0x40) | (n >> 8)));
        out.push_back(std::uint8_t(n & 0xFF));
        if (c)
            out.push_back(c);
    }
}

} // namespace

void RunLengthEncode(std::span<const std::uint8_t> indices, int width, int height, std::vector<std::uint8_t>& out) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = indices.data() + std::size_t(y) * std::size_t(width);
        int x = 0;
        while (x < width) {
            const std::uint8_t c = row[x];
            int n = 1;
            while (x + n < width && row[x + n] == c && n < kMaxRun)
                ++n;
            PutRun(c, n, out);
            x += n;
        }
        out.push_back(0x00);
        out.push_back(0x00);
    }
}

} // namespace oltaric
