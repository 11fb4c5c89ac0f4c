// The picture of an image object over QImage, with the loader the cover program gives its
// document. The picture keeps one copy scaled to the size it was last drawn at on screen, so a
// repaint at the same zoom does not scale it again.
#pragma once

#include "PictureLoader.h"

#include <QImage>

namespace kelvory {

class QtPicture : public IPicture {
public:
    explicit QtPicture(QImage image) : image_(std::move(image)) {}

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    const QImage& Image() const { return image_; }

    // The picture smoothly scaled to `size` pixels, mirrored as asked; cached for the next call.
    const QImage& Scaled(QSize size, bool mirrorX, bool mirrorY) const;

private:
    QImage image_;
    mutable QImage scaled_;
    mutable bool scaledMirrorX_ = false;
    mutable bool scaledMirrorY_ = false;
};

// Reads BMP, JPEG, PNG and the other formats of Qt's image plug-ins.
class QtPictureLoader : public IPictureLoader {
public:
    std::shared_ptr<IPicture> Load(const std::string& path) override;
};

} // namespace kelvory
