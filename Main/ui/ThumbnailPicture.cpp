// Thumbnails decoded at their size.
#include "ThumbnailPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>

namespace {

constexpr int kLargestSide = 4096;

std::shared_ptr<const medialist::Picture> Decode(QImageReader& reader, int width, int height) {
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestSide || size.height() > kLargestSide)
        return nullptr;
    reader.setScaledSize(QSize(width, height));
    return PictureFromImage(reader.read());
}

} // namespace

std::shared_ptr<const medialist::Picture> PictureFromImage(const QImage& source) {
    if (source.isNull())
        return nullptr;
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    auto p = std::make_shared<medialist::Picture>();
    p->width = image.width();
    p->height = image.height();
    p->bgra.resize(std::size_t(p->width) * std::size_t(p->height) * 4);
    for (int y = 0; y < p->height; ++y)
        std::memcpy(p->bgra.data() + std::size_t(y) * std::size_t(p->width) * 4, image.constScanLine(y),
                    std::size_t(p->width) * 4);
    return p;
}

std::shared_ptr<const medialist::Picture> DecodeThumbnail(const QByteArray& data, int width, int height) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Decode(reader, width, height);
}

std::shared_ptr<const medialist::Picture> DecodeThumbnailFile(const QString& path, int width, int height) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return Decode(reader, width, height);
}
