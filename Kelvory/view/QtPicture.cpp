// Picture loading and the scaled copy of a picture.
#include "QtPicture.h"

#include <QImageReader>
#include <QString>

namespace kelvory {

const QImage& QtPicture::Scaled(QSize size, bool mirrorX, bool mirrorY) const {
    if (scaled_.size() != size || scaledMirrorX_ != mirrorX || scaledMirrorY_ != mirrorY) {
        QImage s = image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mirrorX || mirrorY)
            s = s.mirrored(mirrorX, mirrorY);
        scaled_ = s.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        scaledMirrorX_ = mirrorX;
        scaledMirrorY_ = mirrorY;
    }
    return scaled_;
}

std::shared_ptr<IPicture> QtPictureLoader::Load(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return std::make_shared<QtPicture>(std::move(image));
}

} // namespace kelvory
