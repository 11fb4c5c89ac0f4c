// DecodeBmp: Windows bitmaps through Qt's image reader (no application object is needed). The
// size in the header is checked before any pixel is decoded.
#include "PictureReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <cstring>

namespace oltaric {
namespace {

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b[at + std::size_t(i)];
    return v;
}

// Qt's reader fills the missing rows of a cut file with black and reports success; an
// uncompressed bitmap must hold all the rows its header announces.
bool HoldsAllRows(std::span<const std::uint8_t> b) {
    if (b.size() < 26)
        return false;
    std::uint32_t offset = Le(b, 10, 4);
    std::uint32_t header = Le(b, 14, 4);
    std::uint64_t w, h, bits, compression = 0;
    if (header == 12) { // OS/2 core header
        w = Le(b, 18, 2);
        h = Le(b, 20, 2);
        bits = Le(b, 24, 2);
    } else {
        if (b.size() < 34)
            return false;
        w = std::uint64_t(std::abs(std::int64_t(std::int32_t(Le(b, 18, 4)))));
        h = std::uint64_t(std::abs(std::int64_t(std::int32_t(Le(b, 22, 4)))));
        bits = Le(b, 28, 2);
        compression = Le(b, 30, 4);
    }
    if (compression != 0 && compression != 3 && compression != 6)
        return true; // run-length coded: Qt's reader checks those itself
    if (!PictureReader::SizeAllowed(w, h))
        return false;
    std::uint64_t stride = (w * bits + 31) / 32 * 4;
    return std::uint64_t(offset) + stride * h <= b.size();
}

} // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, RgbPicture& out) {
    if (bytes.size() > std::size_t(INT32_MAX) || !HoldsAllRows(bytes))
        return false;
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, "bmp");
    reader.setAutoTransform(false);
    // Qt's own default would refuse large pictures that this library accepts (decoded as 32-bit).
    reader.setAllocationLimit(int((kMaxPictureBytes / 3 * 4) >> 20) + 1);
    // Qt gives a top-down bitmap's height as it stands in the header, negative.
    QSize size = reader.size();
    std::int64_t w = std::abs(std::int64_t(size.width())), h = std::abs(std::int64_t(size.height()));
    if (!PictureReader::SizeAllowed(std::uint64_t(w), std::uint64_t(h)))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull() || image.width() != w || image.height() != h)
        return false;
    image = image.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return false;
    out.width = image.width();
    out.height = image.height();
    std::size_t stride = std::size_t(out.width) * 3;
    out.rgb.resize(stride * std::size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgb.data() + stride * std::size_t(y), image.constScanLine(y), stride);
    return true;
}

} // namespace oltaric
