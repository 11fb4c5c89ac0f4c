// List thumbnails as the media list draws them (top-down BGRA): from a picture's bytes or file,
// decoded straight at the thumbnail's size (pictures over 4,096 pixels a side are refused before
// decoding), or from an image already in memory. Safe on any thread.
#pragma once

#include "medialist/Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

// Nullptr when the image is null.
std::shared_ptr<const medialist::Picture> PictureFromImage(const QImage& image);
// Nullptr when the data is no picture Qt decodes, or is larger than 4,096 pixels a side.
std::shared_ptr<const medialist::Picture> DecodeThumbnail(const QByteArray& data, int width, int height);
std::shared_ptr<const medialist::Picture> DecodeThumbnailFile(const QString& path, int width, int height);
