// PictureReader: file kind by first bytes, whole-file read, dispatch to the decoders.
#include "PictureReader.h"

#include <cstdio>

namespace oltaric {

PictureKind PictureKindOf(std::span<const std::uint8_t> head) {
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return PictureKind::Jpeg;
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M')
        return PictureKind::Bmp;
    return PictureKind::None;
}

PictureKind PictureKindOfFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return PictureKind::None;
    std::uint8_t head[4] = {};
    std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return PictureKindOf(std::span<const std::uint8_t>(head, n));
}

bool PictureReader::SizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height * 3 <= kMaxPictureBytes;
}

int PictureReader::Decode(std::span<const std::uint8_t> bytes, RgbPicture& out) {
    out = RgbPicture{};
    bool ok = false;
    switch (PictureKindOf(bytes)) {
    case PictureKind::Jpeg:
        ok = DecodeJpeg(bytes, out);
        break;
    case PictureKind::Bmp:
        ok = DecodeBmp(bytes, out);
        break;
    case PictureKind::None:
        break;
    }
    if (!ok) {
        out = RgbPicture{};
        return 3905;
    }
    return 0;
}

int PictureReader::Read(const std::string& path, RgbPicture& out) {
    out = RgbPicture{};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 3907;
    std::vector<std::uint8_t> bytes;
    bool readFailed = false;
    // A file larger than any picture this reader accepts could hold is not read whole.
    constexpr std::size_t kMaxFileBytes = std::size_t(kMaxPictureBytes) + (64u << 20);
    std::uint8_t chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (bytes.size() + n > kMaxFileBytes) {
            std::fclose(f);
            return 3905;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    readFailed = std::ferror(f) != 0;
    std::fclose(f);
    if (readFailed)
        return 3907;
    return Decode(bytes, out);
}

} // namespace oltaric
