// Packed bitmaps from the media-information object: what is accepted, what is refused before a
// pixel is read, and that both row orders give the same picture.
#include "FakeMediaInfo.h"

#include "medialist/Picture.h"

#include <gtest/gtest.h>

namespace medialist {

namespace {

void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = std::uint8_t(x >> (8 * i));
}

} // namespace

TEST(Picture, RefusesMalformedHeaders) {
    const auto good = test::SolidBitmap(5, 3, 1, 2, 3); // stride 16
    const struct {
        const char* what;
        std::size_t offset; // 0 with value 0: cut the data instead
        std::uint32_t value;
        std::size_t cut;
    } cases[] = {
        {"header size 44", 0, 44, 0},
        {"header size 12", 0, 12, 0},
        {"zero width", 4, 0, 0},
        {"negative width", 4, 0xFFFFFFFFu, 0},
        {"width 4097", 4, 4097, 0},
        {"zero height", 8, 0, 0},
        {"height -4097", 8, std::uint32_t(-4097), 0},
        {"8 bits with a palette", 14, 8, 0},
        {"16 bits", 14, 16, 0},
        {"bit fields", 16, 3, 0},
        {"two planes", 12, 2, 0},
        {"one row byte short", 0, 0, 1},
        {"header only", 0, 0, good.size() - 40},
        {"shorter than the header", 0, 0, good.size() - 39},
        {"height 2^31-1", 8, 0x7FFFFFFFu, 0},
    };
    for (const auto& c : cases) {
        auto v = good;
        if (c.cut)
            v.resize(v.size() - c.cut);
        else
            Put32(v, c.offset, c.value);
        if (c.offset == 12 || c.offset == 14) { // 16-bit fields
            v[c.offset] = std::uint8_t(c.value);
            v[c.offset + 1] = 0;
            v[c.offset + 2] = c.offset == 12 ? 24 : 0;
            v[c.offset + 3] = 0;
        }
        EXPECT_EQ(PictureFromPackedBitmap(v.data(), v.size()), nullptr) << c.what;
    }
    EXPECT_EQ(PictureFromPackedBitmap(nullptr, 100), nullptr);
    EXPECT_NE(PictureFromPackedBitmap(good.data(), good.size()), nullptr);
}

TEST(Picture, BothRowOrdersGiveTheSamePicture) {
    // 2 x 2, 24 bits, stride 8: bottom row blue, top row red (stored bottom-up).
    std::vector<std::uint8_t> up = test::SolidBitmap(2, 2, 0, 0, 0);
    for (int x = 0; x < 2; ++x) {
        up[40 + std::size_t(x) * 3 + 0] = 255;     // row 0 stored = bottom: blue
        up[40 + 8 + std::size_t(x) * 3 + 2] = 255; // row 1 stored = top: red
    }
    std::vector<std::uint8_t> down = up;
    Put32(down, 8, std::uint32_t(-2));
    std::swap_ranges(down.begin() + 40, down.begin() + 48, down.begin() + 48);
    auto a = PictureFromPackedBitmap(up.data(), up.size());
    auto b = PictureFromPackedBitmap(down.data(), down.size());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->bgra, b->bgra);
    EXPECT_EQ(a->bgra[2], 255); // top-left red
    EXPECT_EQ(a->bgra[8], 255); // bottom-left blue
    EXPECT_EQ(a->bgra[3], 255); // opaque
}

} // namespace medialist
