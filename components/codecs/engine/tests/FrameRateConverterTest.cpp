// Frame-rate conversion by time stamps: rates from the "x 100" values, drops and repeats.
#include "FrameRateConverter.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/mathematics.h>
}

using codecs::FrameRateConverter;

TEST(FrameRateConverter, RatesFromHundredths) {
    struct {
        LONG value;
        int num, den;
    } cases[] = {{2500, 25, 1},        {2400, 24, 1},        {3000, 30, 1}, {-2997, 30000, 1001},
                 {-2397, 24000, 1001}, {-5994, 60000, 1001}, {1100, 11, 1}, {0, 0, 1}};
    for (auto c : cases) {
        AVRational r = FrameRateConverter::RateFromHundredths(c.value);
        EXPECT_EQ(av_cmp_q(r, av_make_q(c.num, c.den)), 0) << c.value;
    }
    // The 32-bit pattern of -2997, as the converter's parameter carries it.
    EXPECT_EQ(
        av_cmp_q(FrameRateConverter::RateFromHundredths(LONG(ULONG(0xFFFFF44Bu))), av_make_q(30000, 1001)),
        0);
}

// Output pictures produced for `seconds` of input at `inRate` fps.
static int Convert(AVRational inRate, AVRational outRate, int inputPictures,
                   std::vector<REFERENCE_TIME>* slots = nullptr) {
    FrameRateConverter c(outRate);
    int out = 0;
    auto at = [&](int i) {
        return REFERENCE_TIME(av_rescale(std::int64_t(i) * 10'000'000, inRate.den, inRate.num));
    };
    for (int i = 0; i < inputPictures; ++i) {
        auto s = c.Advance(at(i));
        out += int(s.size());
        if (slots)
            slots->insert(slots->end(), s.begin(), s.end());
    }
    auto s = c.Finish(at(inputPictures));
    if (slots)
        slots->insert(slots->end(), s.begin(), s.end());
    return out + int(s.size());
}

TEST(FrameRateConverter, DropsAndRepeatsToTheTargetRate) {
    EXPECT_EQ(Convert({25, 1}, {25, 1}, 50), 50);
    EXPECT_EQ(Convert({30, 1}, {25, 1}, 60), 50);
    EXPECT_EQ(Convert({25, 1}, {30000, 1001}, 50), 60);
    EXPECT_EQ(Convert({50, 1}, {25, 1}, 100), 50);
    EXPECT_EQ(Convert({25, 1}, {25, 1}, 1), 1); // a still picture still gives one frame
}

TEST(FrameRateConverter, SlotsAreEvenlySpacedFromTheFirstPicture) {
    std::vector<REFERENCE_TIME> slots;
    Convert({24, 1}, {25, 1}, 48, &slots);
    ASSERT_EQ(slots.size(), 50u);
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], REFERENCE_TIME(i) * 400'000);
}
