// The generator of bitmaps 201 and 202.
#include "Artwork.h"

#include <cstdlib>

namespace ravelin {
namespace {

QImage Perforation() {
    // Dark film base with one rounded sprocket hole in the middle of the tile.
    QImage img(8, 8, QImage::Format_RGB888);
    img.fill(QColor(48, 44, 40));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) {
            bool corner = (x == 2 || x == 5) && (y == 2 || y == 5);
            img.setPixelColor(x, y, corner ? QColor(120, 116, 108) : QColor(236, 232, 220));
        }
    return img;
}

QImage TransitionMark() {
    // Two overlapping triangles (the outgoing and the incoming clip) on magenta.
    QImage img(24, 24, QImage::Format_RGB888);
    img.fill(QColor(255, 0, 255));
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 22; ++x) {
            bool falling = x - 2 <= 21 - y; // upper-left triangle
            bool rising = x >= y;           // upper-right triangle
            if (falling && rising)
                img.setPixelColor(x, y, QColor(250, 250, 250));
            else if (falling)
                img.setPixelColor(x, y, QColor(40, 90, 170));
            else if (rising)
                img.setPixelColor(x, y, QColor(230, 150, 30));
            if (std::abs((x - 2) - (21 - y)) == 0 || x == y)
                img.setPixelColor(x, y, QColor(20, 20, 20));
        }
    return img;
}

} // namespace

QImage ServerBitmap(int id) {
    switch (id) {
    case kPerforationBitmap:
        return Perforation();
    case kTransitionBitmap:
        return TransitionMark();
    default:
        return {};
    }
}

} // namespace ravelin
