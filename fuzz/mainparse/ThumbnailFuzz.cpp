// Fuzz target: a packed bitmap as the media-information object hands it over. A picture that is
// accepted must hold exactly width x height x 4 bytes within the allowed size.
#include "medialist/Picture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = medialist::PictureFromPackedBitmap(data, size);
    if (picture && (picture->width < 1 || picture->height < 1 || picture->width > 4096 || picture->height > 4096 ||
                    picture->bgra.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4))
        __builtin_trap();
    return 0;
}
