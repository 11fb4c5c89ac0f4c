// StillFrame: the placement table, the shrink index tables, row copies and colour conversion.
#include "StillFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oltaric {

FitPlacement PlaceInFrame(int w, int h) {
    FitPlacement p;
    if (w <= 0 || h <= 0)
        return p;
    if (w <= kFrameWidth && h <= kFrameHeight) {
        p.fitCase = w == kFrameWidth && h == kFrameHeight ? kFitCopied
                    : h == kFrameHeight                   ? kFitCentredAcross
                    : w == kFrameWidth                    ? kFitCentredDown
                                                          : kFitCentred;
        p.width = w;
        p.height = h;
    } else {
        p.fitCase = kFitShrunk;
        bool toHeight = true;
        if (w > kFrameWidth) {
            double step = double(w) * 0.0005208333333333333;
            int fh = int(double(h) / step);
            if (fh <= kFrameHeight) {
                toHeight = false;
                p.width = kFrameWidth;
                p.height = std::max(fh, 1);
                p.step = step;
            }
        }
        if (toHeight) {
            double step = double(h) / double(kFrameHeight);
            p.width = std::max(int(double(w) / step), 1);
            p.height = kFrameHeight;
            p.step = step;
        }
    }
    p.left = (kFrameWidth - p.width) / 2;
    int spare = kFrameHeight - p.height;
    p.top = spare - spare / 2; // the smaller half of the spare rows lies below the picture
    return p;
}

std::vector<int> ShrinkIndexTable(double step, int count, int limit) {
    std::vector<int> table(std::size_t(std::max(count, 0)));
    double position = 0.0;
    for (int k = 0; k < count; ++k) {
        double whole = std::trunc(position);
        int index = int(whole);
        if (position - whole >= 0.55554)
            ++index;
        table[std::size_t(k)] = std::clamp(index, 0, std::max(limit - 1, 0));
        position += step;
    }
    return table;
}

FitPlacement StillFrame::Load(const RgbPicture& picture) {
    FitPlacement place = PlaceInFrame(picture.width, picture.height);
    rgb_.assign(std::size_t(kFrameWidth) * kFrameHeight * 3, 0);
    if (place.fitCase != 0 && picture.rgb.size() >= std::size_t(picture.width) * picture.height * 3)
        Fit(picture, place);
    Convert();
    return place;
}

void StillFrame::Fit(const RgbPicture& pic, const FitPlacement& place) {
    const std::size_t srcStride = std::size_t(pic.width) * 3;
    const std::size_t dstStride = std::size_t(kFrameWidth) * 3;
    if (place.fitCase != kFitShrunk) {
        for (int r = 0; r < pic.height; ++r)
            std::memcpy(rgb_.data() + dstStride * std::size_t(place.top + r) + std::size_t(place.left) * 3,
                        pic.rgb.data() + srcStride * std::size_t(r), srcStride);
        return;
    }
    // One step for both axes: w / 1920 when fitted to the width, h / 1080 when to the height.
    std::vector<int> columns = ShrinkIndexTable(place.step, place.width, pic.width);
    std::vector<int> rows = ShrinkIndexTable(place.step, place.height, pic.height);
    for (int j = 0; j < place.height; ++j) {
        // row j counted from the bottom of the fitted picture
        int src = pic.height - 1 - rows[std::size_t(j)];
        int dst = place.top + place.height - 1 - j;
        const std::uint8_t* in = pic.rgb.data() + srcStride * std::size_t(src);
        std::uint8_t* out = rgb_.data() + dstStride * std::size_t(dst) + std::size_t(place.left) * 3;
        for (int c = 0; c < place.width; ++c) {
            const std::uint8_t* s = in + std::size_t(columns[std::size_t(c)]) * 3;
            out[0] = s[0];
            out[1] = s[1];
            out[2] = s[2];
            out += 3;
        }
    }
}

void StillFrame::Convert() {
    y_.resize(std::size_t(kFrameWidth) * kCodedFrameHeight);
    cb_.resize(std::size_t(kChromaWidth) * kChromaHeight);
    cr_.resize(cb_.size());
    // The three products of LumaOf, one table each: the same sums in the same order, without a
    // multiplication per sample.
    struct LumaTables {
        double r[256], g[256], b[256];
        LumaTables() {
            for (int v = 0; v < 256; ++v) {
                r[v] = 0.25678 * v;
                g[v] = 0.50413 * v;
                b[v] = 0.0979 * v;
            }
        }
    };
    static const LumaTables kLuma;
    auto luma = [](const std::uint8_t* p) { return kLuma.r[p[0]] + kLuma.g[p[1]] + kLuma.b[p[2]] + 16.0; };
    const std::size_t stride = std::size_t(kFrameWidth) * 3;
    for (int cy = 0; cy < kFrameHeight / 2; ++cy) {
        const std::uint8_t* top = rgb_.data() + stride * std::size_t(2 * cy);
        const std::uint8_t* bottom = top + stride;
        double* y0 = y_.data() + std::size_t(2 * cy) * kFrameWidth;
        double* y1 = y0 + kFrameWidth;
        double* cb = cb_.data() + std::size_t(cy) * kChromaWidth;
        double* cr = cr_.data() + std::size_t(cy) * kChromaWidth;
        for (int cx = 0; cx < kChromaWidth; ++cx) {
            const std::uint8_t* p = top + std::size_t(2 * cx) * 3;
            const std::uint8_t* q = bottom + std::size_t(2 * cx) * 3;
            y0[2 * cx] = luma(p);
            y0[2 * cx + 1] = luma(p + 3);
            y1[2 * cx] = luma(q);
            y1[2 * cx + 1] = luma(q + 3);
            // the colour difference formulas are linear: the mean of four samples is the sample of the mean
            double r = (int(p[0]) + p[3] + q[0] + q[3]) * 0.25;
            double g = (int(p[1]) + p[4] + q[1] + q[4]) * 0.25;
            double b = (int(p[2]) + p[5] + q[2] + q[5]) * 0.25;
            cb[cx] = CbOf(r, g, b);
            cr[cx] = CrOf(r, g, b);
        }
    }
    std::fill(y_.begin() + std::ptrdiff_t(kFrameWidth) * kFrameHeight, y_.end(), 16.0);
    std::fill(cb_.begin() + std::ptrdiff_t(kChromaWidth) * (kFrameHeight / 2), cb_.end(), 128.0);
    std::fill(cr_.begin() + std::ptrdiff_t(kChromaWidth) * (kFrameHeight / 2), cr_.end(), 128.0);
}

} // namespace oltaric
