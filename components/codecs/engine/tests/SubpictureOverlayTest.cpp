// DVD subpictures: the palette's colours as the decoder's option text, and nothing shown from no
// packet or a damaged one (the drawing itself is checked end to end by the DVD source tests).
#include "SubpictureOverlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(SubpictureOverlay, PaletteBecomesRgbText) {
    std::array<std::uint32_t, 16> palette{};
    palette.fill(0x00108080); // black
    palette[0] = 0x00EB8080;  // white
    palette[1] = 0x0051F05A;  // red: Y 81, Cr 240, Cb 90
    palette[2] = 0x00296EF0;  // blue: Y 41, Cr 110, Cb 240
    const std::string text = codecs::SubpictureOverlay::PaletteOption(palette);
    EXPECT_EQ(text.substr(0, 21), "ffffff,ff0000,0000ff,");
    EXPECT_EQ(text.size(), 16u * 7 - 1);
    EXPECT_EQ(text.substr(text.size() - 6), "000000");
}

TEST(SubpictureOverlay, NothingShowsBeforeAnyPacket) {
    codecs::SubpictureOverlay overlay;
    ASSERT_EQ(overlay.Open(), S_OK);
    EXPECT_FALSE(overlay.ShowsAt(0));
    EXPECT_EQ(overlay.Decode(nullptr, 0, 0), S_FALSE);
    const std::uint8_t junk[] = {0x00, 0x04, 0xFF, 0xFF};
    overlay.Decode(junk, int(sizeof junk), 0);
    EXPECT_FALSE(overlay.ShowsAt(10'000'000));
}

} // namespace
