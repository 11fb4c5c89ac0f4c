// PcmToFloat/FloatToPcm: the edge values of each width, the width chosen by bits per sample, and a
// cross-check of the 16-bit conversion against sox on a ramp.
#include "FilterHarness.h"
#include "SampleConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace wexbridge;

namespace {

std::vector<BYTE> ToPcm(float v, int bits) {
    std::vector<BYTE> b(std::size_t(PcmSampleBytes(bits)));
    FloatToPcm(&v, b.data(), 1, bits);
    return b;
}

} // namespace

TEST(Converters, FloatToPcmEdgeValues) {
    struct Case {
        float v;
        int bits;
        std::vector<BYTE> expected;
    } cases[] = {
        {1.0f, 32, {0xFF, 0xFF, 0xFF, 0x7F}},
        {-1.0f, 32, {0x00, 0x00, 0x00, 0x80}},
        {1.0f, 24, {0xFF, 0xFF, 0x7F}},
        {-1.0f, 24, {0x00, 0x00, 0x80}},
        {0.0f, 8, {128}},
        {1.0f, 8, {255}},
        {-1.0f, 8, {1}},
        {0.0f, 16, {0, 0}},
        {1.0f, 16, {0xFF, 0x7F}},
        {-1.0f, 16, {0x01, 0x80}},
        {1.5f, 16, {0xFF, 0x7F}},
        {-1.5f, 16, {0x00, 0x80}},
        {2.0f, 32, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0.5f, 12, {0x00, 0x40}},
        {0.5f, 4, {192}},
        {0.5f, 20, {0x00, 0x00, 0x40}},
        {0.5f, 28, {0x00, 0x00, 0x00, 0x40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToPcm(c.v, c.bits), c.expected) << c.v << " at " << c.bits << " bits";
}

TEST(Converters, PcmToFloatEdgeValues) {
    struct Case {
        std::vector<BYTE> pcm;
        int bits;
        float expected;
    } cases[] = {
        {{128}, 8, 0.0f},
        {{255}, 8, 1.0f},
        {{0xFF, 0x7F}, 16, 1.0f},
        {{0x00, 0x80}, 16, float(-32768.0 / 32767)},
        {{0x00, 0x00, 0x80}, 24, -1.0f},
        {{0x00, 0x00, 0x40}, 24, 0.5f},
        {{0x00, 0x00, 0x00, 0x80}, 32, -1.0f},
        {{0x00, 0x40}, 12, float(16384.0 / 32767)},
    };
    for (const Case& c : cases) {
        float v = -99;
        PcmToFloat(c.pcm.data(), &v, 1, c.bits);
        EXPECT_FLOAT_EQ(v, c.expected) << c.bits << " bits";
    }
}

TEST(Converters, RoundTripsOfEveryWidthKeepTheSamples) {
    for (int bits : {8, 16, 24, 32}) {
        int w = PcmSampleBytes(bits);
        std::vector<BYTE> pcm(std::size_t(w) * 200);
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = BYTE(i * 37 + 11);
        std::vector<float> f(200);
        PcmToFloat(pcm.data(), f.data(), 200, bits);
        std::vector<BYTE> back(pcm.size());
        FloatToPcm(f.data(), back.data(), 200, bits);
        if (bits == 32) { // float keeps 24 significant bits: compare within that precision
            for (std::size_t i = 0; i < 200; ++i) {
                std::int32_t a, b;
                std::memcpy(&a, &pcm[i * 4], 4);
                std::memcpy(&b, &back[i * 4], 4);
                EXPECT_LE(std::abs(double(a) - double(b)), 256.0);
            }
        } else {
            EXPECT_EQ(back, pcm) << bits << " bits";
        }
    }
}

TEST(Converters, SixteenBitAgreesWithSoxOnARamp) {
    std::string dir = wbtest::ScratchDir("ramp");
    std::vector<float> ramp(4001);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(-1.0 + 2.0 * double(i) / 4000.0);
    {
        std::ofstream f(dir + "/ramp.f32", std::ios::binary);
        f.write(reinterpret_cast<const char*>(ramp.data()), std::streamsize(ramp.size() * 4));
    }
    ASSERT_EQ(wbtest::RunCommand("sox -D -t f32 -r 8000 -c 1 " + dir + "/ramp.f32 -t s16 " + dir +
                                 "/ramp.s16 2>&1"),
              0);
    auto sox = wbtest::ReadFile(dir + "/ramp.s16");
    ASSERT_EQ(sox.size(), ramp.size() * 2);
    std::vector<BYTE> ours(ramp.size() * 2);
    FloatToPcm(ramp.data(), ours.data(), ramp.size(), 16);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        int a = std::int16_t(ours[2 * i] | (ours[2 * i + 1] << 8));
        int b = std::int16_t(sox[2 * i] | (sox[2 * i + 1] << 8));
        EXPECT_LE(std::abs(a - b), 1) << "at " << ramp[i];
    }
    std::filesystem::remove_all(dir);
}
