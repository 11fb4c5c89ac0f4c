// Waveform and film-strip drawing.
#include "ClipPictures.h"

#include "Artwork.h"
#include "ui/qt/Canvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ravelin {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kLightGrey(192, 192, 192); // the light-grey stock brush

// The part a transition covers: darkened by AND with light grey, outlined in black.
void DarkenOverlap(ui::Canvas& canvas, int overlap, int height) {
    ui::Rect r{0, 0, overlap, height};
    canvas.SetRasterOp(ui::RasterOp::And);
    canvas.FillRect(r, kLightGrey);
    canvas.FrameRect(r, kBlack);
    canvas.SetRasterOp(ui::RasterOp::Copy);
}

QImage NewPicture(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    if (!img.isNull())
        img.fill(kBlack);
    return img;
}

} // namespace

QImage DrawWaveform(const std::vector<float>& peaks, int width, int height, int channels, bool selected,
                    int overlap) {
    QImage img = NewPicture(width, height);
    if (img.isNull())
        return img;
    QPainter painter(&img);
    ui::Canvas canvas(painter);
    canvas.FillRect({0, 0, width, height}, selected ? QColor(210, 220, 230) : QColor(255, 255, 255));
    const QColor pen(80, 120, 140);
    for (int c = 0; c < channels; ++c) {
        const int laneTop = (height - 2) * c / channels + 1;
        const int laneHeight = (height - 2) / channels;
        auto y = [&](float v) { return laneTop + int(std::trunc((0.5 - double(v) / 2) * laneHeight)); };
        int prevTop = 0, prevBottom = height;
        for (int x = 0; x < width; ++x) {
            std::size_t pair = (std::size_t(x) * std::size_t(channels) + std::size_t(c)) * 2;
            float low = pair + 1 < peaks.size() ? peaks[pair] : 0.0f;
            float high = pair + 1 < peaks.size() ? peaks[pair + 1] : 0.0f;
            int bottom = std::max(y(low), prevTop - 1);
            int top = std::min(y(high), prevBottom + 1);
            int from = std::clamp(top, laneTop, laneTop + laneHeight);
            int to = std::clamp(bottom + 1, laneTop, laneTop + laneHeight);
            if (to > from)
                canvas.FillRect({x, from, x + 1, to}, pen);
            prevBottom = bottom;
            prevTop = top;
        }
    }
    canvas.FrameRect({0, 0, width, height}, kBlack);
    if (selected)
        canvas.FrameRect({1, 1, width - 1, height - 1}, kBlack);
    if (overlap > 0)
        DarkenOverlap(canvas, overlap, height);
    return img;
}

QImage DrawFilmStrip(const FrameSource& frames, LONGLONG begin, LONGLONG end, int width, int height,
                     int videoWidth, int videoHeight, bool selected, int overlap) {
    QImage img = NewPicture(width, height);
    if (img.isNull())
        return img;
    const int B = kFilmBand;
    QPainter painter(&img);
    ui::Canvas canvas(painter);
    canvas.FillRect({1, B, width, height - B + 1}, selected ? QColor(220, 200, 160) : QColor(244, 240, 228));

    const int F = height - 2 * B - 4;
    const int G = F > 0 && videoHeight > 0 ? int(std::int64_t(F) * videoWidth / videoHeight) : 0;
    if (F > 0 && G > 0 && frames) {
        auto put = [&](LONGLONG t, int x) {
            QImage frame = frames(t, G, F);
            if (!frame.isNull())
                canvas.StretchBlt(frame, {x, B + 2, x + G, B + 2 + F}, {0, 0, frame.width(), frame.height()});
        };
        put(begin, 4);
        if (2 * G < width)
            put(end, width - G - 4);
        if (3 * G < width)
            put((begin + end) / 2, (width - G) / 2);
    }

    const QImage tile = ServerBitmap(kPerforationBitmap);
    painter.fillRect(QRect(0, 0, width, B), QBrush(tile));
    painter.fillRect(QRect(0, height - B, width, B), QBrush(tile));

    canvas.FillRect({0, 0, 1, height}, kBlack);
    canvas.FillRect({width - 1, 0, width, height}, kBlack);
    if (selected) {
        canvas.FillRect({1, 0, 2, height}, kBlack);
        canvas.FillRect({width - 2, 0, width - 1, height}, kBlack);
    }
    if (overlap > 0) {
        DarkenOverlap(canvas, overlap, height);
        QImage mark = ServerBitmap(kTransitionBitmap).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                if ((mark.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                    mark.setPixel(x, y, 0);
        painter.drawImage(QPoint(1, B + 1), mark);
    }
    return img;
}

} // namespace ravelin
