// Premultiplication of 32-bit pixels.
#include "ui/AlphaPixels.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Case {
    std::array<std::uint8_t, 4> in;
    std::array<std::uint8_t, 4> out;
};

TEST(AlphaPixels, PremultiplyTruncates) {
    const Case cases[] = {
        {{200, 100, 50, 128}, {100, 50, 25, 128}},
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 1, 128, 0}, {0, 0, 0, 0}},
        {{255, 254, 3, 1}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> px = c.in;
        ui::PremultiplyBgra(px.data(), 1);
        EXPECT_EQ(px, c.out);
    }
}

TEST(AlphaPixels, EveryPixelOfARowIsConverted) {
    std::array<std::uint8_t, 8> px = {200, 100, 50, 128, 10, 20, 30, 255};
    ui::PremultiplyBgra(px.data(), 2);
    EXPECT_EQ(px, (std::array<std::uint8_t, 8>{100, 50, 25, 128, 10, 20, 30, 255}));
}

} // namespace
