// Picture: a row's thumbnail as plain pixels (top-down BGRA, 4 bytes a pixel), made from the
// packed bitmap that the media-information object returns. The header is checked before any
// pixel is read: 40-byte header, uncompressed, 24 or 32 bits, 1 to 4096 pixels each way, either
// row order, and enough bytes for every row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace medialist {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra; // width * height * 4, top row first
};

// Nullptr when the data is not such a bitmap.
std::shared_ptr<const Picture> PictureFromPackedBitmap(const std::uint8_t* data, std::size_t size);

} // namespace medialist
