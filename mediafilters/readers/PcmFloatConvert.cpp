// Integer PCM <-> float conversions of the audio-engine filters.
#include "PcmFloatConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace readers {

int PcmSampleBytes(int bits) {
    if (bits >= 25)
        return 4;
    if (bits >= 17)
        return 3;
    if (bits <= 8)
        return 1;
    return 2;
}

void PcmToFloat(const BYTE* pcm, float* out, long count, int bits) {
    switch (PcmSampleBytes(bits)) {
    case 1:
        for (long i = 0; i < count; ++i)
            out[i] = float((int(pcm[i]) - 128) / 127.0);
        break;
    case 2:
        for (long i = 0; i < count; ++i) {
            auto s = std::int16_t(std::uint16_t(pcm[2 * i] | (pcm[2 * i + 1] << 8)));
            out[i] = float(s / 32767.0);
        }
        break;
    case 3:
        for (long i = 0; i < count; ++i) {
            const BYTE* b = pcm + 3 * i;
            auto v = std::int32_t(std::uint32_t(b[0]) << 8 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 24);
            out[i] = float(v / 2147483648.0);
        }
        break;
    default:
        for (long i = 0; i < count; ++i) {
            std::int32_t v;
            std::memcpy(&v, pcm + 4 * i, 4);
            out[i] = float(v / 2147483648.0);
        }
        break;
    }
}

namespace {
std::int32_t ToInt32(double v) {
    v = std::clamp(v, -1.0, 1.0);
    double a = std::trunc(v * 2147483648.0);
    return std::int32_t(std::min(a, 2147483647.0));
}
} // namespace

void FloatToPcm(const float* in, BYTE* pcm, long count, int bits) {
    switch (PcmSampleBytes(bits)) {
    case 1:
        for (long i = 0; i < count; ++i) {
            double a = std::clamp(double(in[i]) * 127.0 + 128.0 + 0.5, 0.0, 255.0);
            pcm[i] = BYTE(a);
        }
        break;
    case 2:
        for (long i = 0; i < count; ++i) {
            double a = std::clamp(double(in[i]) * 32767.0 + 32768.0 + 0.5, 0.0, 65535.0);
            auto s = std::uint16_t(int(a) - 32768);
            pcm[2 * i] = BYTE(s & 0xFF);
            pcm[2 * i + 1] = BYTE(s >> 8);
        }
        break;
    case 3:
        for (long i = 0; i < count; ++i) {
            auto u = std::uint32_t(ToInt32(in[i]));
            pcm[3 * i] = BYTE(u >> 8);
            pcm[3 * i + 1] = BYTE(u >> 16);
            pcm[3 * i + 2] = BYTE(u >> 24);
        }
        break;
    default:
        for (long i = 0; i < count; ++i) {
            std::int32_t v = ToInt32(in[i]);
            std::memcpy(pcm + 4 * i, &v, 4);
        }
        break;
    }
}

} // namespace readers
