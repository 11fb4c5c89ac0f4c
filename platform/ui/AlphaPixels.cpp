// Premultiplication of straight-alpha pixels.
#include "ui/AlphaPixels.h"

namespace ui {

void PremultiplyBgra(std::uint8_t* p, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(p[c] * a / 255);
    }
}

} // namespace ui
