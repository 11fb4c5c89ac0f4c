// bd_picture_fuzz: arbitrary bytes as a still picture (JPEG through libjpeg, BMP through Qt's
// reader); a decoded picture is also fitted into the still frame.
#include "PictureReader.h"
#include "StillFrame.h"

#include <cstdint>
#include <cstdlib>

using namespace oltaric;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RgbPicture picture;
    if (PictureReader::Decode(std::span<const std::uint8_t>(data, size), picture) != 0)
        return 0;
    if (picture.rgb.size() != std::size_t(picture.width) * std::size_t(picture.height) * 3)
        std::abort();
    // fitting is bounded by the frame; only small pictures are fitted to keep runs fast
    if (picture.width <= 4096 && picture.height <= 4096) {
        static StillFrame frame;
        frame.Load(picture);
    }
    return 0;
}
