// Conversion of a packed bitmap into a Picture, with the header checks.
#include "medialist/Picture.h"

#include <cstring>

namespace medialist {

namespace {

std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

constexpr std::size_t kHeaderSize = 40;
constexpr std::int64_t kMaxSide = 4096;

} // namespace

std::shared_ptr<const Picture> PictureFromPackedBitmap(const std::uint8_t* data, std::size_t size) {
    if (!data || size < kHeaderSize || U32(data) != kHeaderSize)
        return nullptr;
    const std::int64_t width = std::int32_t(U32(data + 4));
    const std::int64_t rawHeight = std::int32_t(U32(data + 8));
    const int planes = U16(data + 12);
    const int bpp = U16(data + 14);
    const std::uint32_t compression = U32(data + 16);
    if (planes != 1 || (bpp != 24 && bpp != 32) || compression != 0 /* BI_RGB */)
        return nullptr;
    const bool bottomUp = rawHeight > 0;
    const std::int64_t height = bottomUp ? rawHeight : -rawHeight;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return nullptr;
    const std::int64_t stride = ((width * bpp + 31) / 32) * 4;
    if (std::uint64_t(size - kHeaderSize) < std::uint64_t(stride * height))
        return nullptr;
    auto pic = std::make_shared<Picture>();
    pic->width = int(width);
    pic->height = int(height);
    pic->bgra.resize(std::size_t(width * height * 4));
    const std::uint8_t* bits = data + kHeaderSize;
    const int step = bpp / 8;
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* src = bits + (bottomUp ? height - 1 - y : y) * stride;
        std::uint8_t* dst = pic->bgra.data() + y * width * 4;
        for (std::int64_t x = 0; x < width; ++x) {
            dst[x * 4 + 0] = src[x * step + 0];
            dst[x * 4 + 1] = src[x * step + 1];
            dst[x * 4 + 2] = src[x * step + 2];
            dst[x * 4 + 3] = 255; // the object's pictures carry no alpha
        }
    }
    return pic;
}

} // namespace medialist
