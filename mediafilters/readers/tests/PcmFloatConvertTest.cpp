// The PCM <-> float converters as the audio-engine filters use them: widths chosen by bits per
// sample and the edge values.
#include "SampleConvert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using wexbridge::FloatToPcm;
using wexbridge::PcmToFloat;

namespace {
std::vector<BYTE> ToPcm(float v, int bits) {
    std::vector<BYTE> out(4, 0xEE);
    FloatToPcm(&v, out.data(), 1, bits);
    return out;
}
std::uint32_t Le(const std::vector<BYTE>& b, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b[std::size_t(i)];
    return v;
}
} // namespace

TEST(PcmFloatConvert, FloatToPcmEdgeValues) {
    struct Case {
        float v;
        int bits, bytes;
        std::uint32_t expect;
    } cases[] = {
        {1.0f, 32, 4, 0x7FFFFFFF}, {-1.0f, 32, 4, 0x80000000}, {1.0f, 24, 3, 0x7FFFFF},   {-1.0f, 24, 3, 0x800000},
        {0.0f, 8, 1, 128},         {1.0f, 8, 1, 255},           {-1.0f, 8, 1, 1},          {0.0f, 16, 2, 0},
        {1.0f, 16, 2, 32767},      {-1.0f, 16, 2, 0x10000 - 32767}, {3.0f, 16, 2, 32767}, {-3.0f, 16, 2, 0x8000},
        {0.5f, 12, 2, 16384},      {2.0f, 28, 4, 0x7FFFFFFF},   {0.5f, 20, 3, 0x400000},   {-0.5f, 3, 1, 65},
    };
    for (const Case& c : cases) {
        auto out = ToPcm(c.v, c.bits);
        EXPECT_EQ(Le(out, c.bytes), c.expect) << c.v << " at " << c.bits << " bits";
        // Nothing beyond the chosen width is written.
        for (int i = c.bytes; i < 4; ++i)
            EXPECT_EQ(out[std::size_t(i)], 0xEE);
    }
}

TEST(PcmFloatConvert, PcmToFloatWidths) {
    BYTE u8[] = {128, 255, 1};
    float f[3];
    PcmToFloat(u8, f, 3, 8);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 1.0f);
    EXPECT_FLOAT_EQ(f[2], -1.0f);
    std::int16_t s16[] = {32767, -32767, 0};
    PcmToFloat(reinterpret_cast<BYTE*>(s16), f, 3, 12);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], -1.0f);
    EXPECT_FLOAT_EQ(f[2], 0.0f);
    BYTE s24[] = {0x00, 0x00, 0x40, 0x00, 0x00, 0x80};
    PcmToFloat(s24, f, 2, 24);
    EXPECT_FLOAT_EQ(f[0], 0.5f);
    EXPECT_FLOAT_EQ(f[1], -1.0f);
    std::int32_t s32[] = {INT32_MIN, 0x40000000};
    PcmToFloat(reinterpret_cast<BYTE*>(s32), f, 2, 32);
    EXPECT_FLOAT_EQ(f[0], -1.0f);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
}
