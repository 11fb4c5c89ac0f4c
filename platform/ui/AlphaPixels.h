// Pixel work of the alpha bitmap: premultiplying straight 32-bit pixels (blue, green, red,
// alpha) so that they can be blended directly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

// Each of blue, green and red becomes colour * alpha / 255, truncated; alpha stays.
void PremultiplyBgra(std::uint8_t* pixels, std::size_t pixelCount);

} // namespace ui
