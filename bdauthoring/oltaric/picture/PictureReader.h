// PictureReader: turns a still-picture file (a slide, a menu background, a button) into 8-bit RGB
// rows, top row first, with nothing written to disk. The kind is decided by the first bytes:
// FF D8 FF is a JPEG (decoded by libjpeg, greyscale expanded to RGB), "BM" a Windows bitmap
// (read by Qt's image reader, which honours the data offset, palettes, bit fields, top-down rows
// and the V4/V5 headers). Everything else is not a picture. A picture larger than 16,384 pixels
// on a side, or whose decoded RGB would exceed 256 MB, is refused before it is decoded.
//
// Threads: no shared state; any thread may read pictures at the same time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace oltaric {

enum class PictureKind { None, Bmp, Jpeg };

// The kind that the first bytes of a file announce.
PictureKind PictureKindOf(std::span<const std::uint8_t> head);
// The kind of the file at `path` by its first bytes; None when it cannot be read.
PictureKind PictureKindOfFile(const std::string& path);

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * 3 bytes a row, top row first, no padding
};

constexpr int kMaxPictureSide = 16384;
constexpr std::uint64_t kMaxPictureBytes = 256ull << 20;

class PictureReader {
public:
    // 0 on success; 3907 when the file cannot be opened or read, 3905 when it is no picture
    // this reader can decode (unknown kind, damaged, cut, or too large).
    static int Read(const std::string& path, RgbPicture& out);
    // The same for a file already in memory (0 or 3905).
    static int Decode(std::span<const std::uint8_t> bytes, RgbPicture& out);

    // Whether a picture of this size may be decoded at all.
    static bool SizeAllowed(std::uint64_t width, std::uint64_t height);
};

// The decoders behind Decode; both return false on any error and leave `out` empty.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, RgbPicture& out);
bool DecodeBmp(std::span<const std::uint8_t> bytes, RgbPicture& out);

} // namespace oltaric
