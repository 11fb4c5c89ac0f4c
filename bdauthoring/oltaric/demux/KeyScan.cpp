// Start-point scans over 188-byte packets and 2,048-byte blocks.
#include "KeyScan.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace oltaric {

namespace {

using Match = std::function<bool(const std::uint8_t*, std::size_t, std::size_t)>;

std::int64_t Scan(const std::string& path, std::size_t unit, std::size_t last, int pid, const Match& match) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    std::vector<std::uint8_t> b(unit);
    std::int64_t found = -1;
    for (std::int64_t n = 0; found < 0 && std::fread(b.data(), 1, unit, f) == unit; ++n) {
        if (pid >= 0 && (b[0] != 0x47 || ((b[1] & 0x1F) << 8 | b[2]) != pid))
            continue;
        for (std::size_t i = 4; i + 4 <= last; ++i)
            if (match(b.data(), i, unit)) {
                found = n;
                break;
            }
    }
    std::fclose(f);
    return found;
}

bool Mpeg2Key(const std::uint8_t* b, std::size_t i, std::size_t) {
    return b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && (b[i + 3] == 0xB3 || b[i + 3] == 0xB8);
}

} // namespace

std::int64_t FindFirstAvcKeyPacket(const std::string& path, int videoPid) {
    return Scan(path, 188, 188, videoPid, [](const std::uint8_t* b, std::size_t i, std::size_t unit) {
        if (i + 5 >= unit || b[i] != 0 || b[i + 1] != 0 || b[i + 2] != 0 || b[i + 3] != 1 || (b[i + 4] & 0x1F) != 9)
            return false;
        unsigned type = b[i + 5] >> 5;
        return type == 0 || type == 1 || type == 5 || type == 7;
    });
}

std::int64_t FindFirstMpeg2KeyPacket(const std::string& path, int videoPid) {
    return Scan(path, 188, 188, videoPid, Mpeg2Key);
}

std::int64_t FindFirstMpeg2KeyBlock(const std::string& path) { return Scan(path, 2048, 2048, -1, Mpeg2Key); }

} // namespace oltaric
