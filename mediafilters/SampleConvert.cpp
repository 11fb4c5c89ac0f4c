// PcmToFloat and FloatToPcm.
#include "SampleConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wexbridge {

int PcmSampleBytes(int bits) {
    if (bits >= 25)
        return 4;
    if (bits >= 17)
        return 3;
    if (bits <= 8)
        return 1;
    return 2;
}

void PcmToFloat(const void* pcm, float* out, std::size_t count, int bits) {
    const BYTE* p = static_cast<const BYTE*>(pcm);
    switch (PcmSampleBytes(bits)) {
    case 1:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = float((int(p[i]) - 128) / 127.0);
        break;
    case 2:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = float(std::int16_t(p[2 * i] | (p[2 * i + 1] << 8)) / 32767.0);
        break;
    case 3:
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t u = (std::uint32_t(p[3 * i]) << 8) | (std::uint32_t(p[3 * i + 1]) << 16) |
                              (std::uint32_t(p[3 * i + 2]) << 24);
            out[i] = float(double(std::int32_t(u)) / 2147483648.0);
        }
        break;
    default:
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t u = std::uint32_t(p[4 * i]) | (std::uint32_t(p[4 * i + 1]) << 8) |
                              (std::uint32_t(p[4 * i + 2]) << 16) | (std::uint32_t(p[4 * i + 3]) << 24);
            out[i] = float(double(std::int32_t(u)) / 2147483648.0);
        }
        break;
    }
}

namespace {

std::int32_t ToInt32(float v) {
    double d = std::clamp(double(v), -1.0, 1.0) * 2147483648.0;
    return std::int32_t(std::min(std::trunc(d), 2147483647.0));
}

} // namespace

void FloatToPcm(const float* in, void* pcm, std::size_t count, int bits) {
    BYTE* p = static_cast<BYTE*>(pcm);
    switch (PcmSampleBytes(bits)) {
    case 1:
        for (std::size_t i = 0; i < count; ++i) {
            double a = std::clamp(double(in[i]) * 127.0 + 128.0 + 0.5, 0.0, 255.0);
            p[i] = BYTE(a);
        }
        break;
    case 2:
        for (std::size_t i = 0; i < count; ++i) {
            double a = std::clamp(double(in[i]) * 32767.0 + 32768.0 + 0.5, 0.0, 65535.0);
            std::int16_t s = std::int16_t(int(a) - 32768);
            p[2 * i] = BYTE(s & 0xFF);
            p[2 * i + 1] = BYTE((std::uint16_t(s) >> 8) & 0xFF);
        }
        break;
    case 3:
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t u = std::uint32_t(ToInt32(in[i]));
            p[3 * i] = BYTE(u >> 8);
            p[3 * i + 1] = BYTE(u >> 16);
            p[3 * i + 2] = BYTE(u >> 24);
        }
        break;
    default:
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t u = std::uint32_t(ToInt32(in[i]));
            p[4 * i] = BYTE(u);
            p[4 * i + 1] = BYTE(u >> 8);
            p[4 * i + 2] = BYTE(u >> 16);
            p[4 * i + 3] = BYTE(u >> 24);
        }
        break;
    }
}

} // namespace wexbridge
