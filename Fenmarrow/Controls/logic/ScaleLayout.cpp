// Scale steps and ticks: linear steps of 1, 2, 5 x 10^k, or powers of ten when logarithmic.
#include "ScaleLayout.h"

#include "Pixel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

long ScaleStep(double pixelsPerUnit, int minimumDistance) {
    for (int k = 0; k < 57; ++k) {
        static const long factors[3] = {1, 2, 5};
        long step = long(std::ceil(std::pow(10.0, k / 3))) * factors[k % 3];
        if (std::fabs(pixelsPerUnit) * double(step) >= minimumDistance)
            return step;
    }
    return 0;
}

int ScaleLabelDistance(long begin, long end) {
    double m = double(std::max(std::labs(begin), std::labs(end)));
    if (m <= 0)
        return 10;
    return int(std::trunc((std::log10(m) + 1) * 5 + 10));
}

std::vector<ScaleTick> ScaleTicks(long begin, long end, bool horizontal, bool logarithmic, int x, int y, int w,
                                  int h, int clipFrom, int clipTo) {
    std::vector<ScaleTick> ticks;
    if (end <= begin)
        return ticks;
    double p = (horizontal ? w : h) / double(end - begin);
    if (p <= 0)
        return ticks;
    const int d = horizontal ? ScaleLabelDistance(begin, end) : 16;
    long step = ScaleStep(p, d);
    if (step <= 0)
        return ticks;
    long v = begin;
    if (logarithmic) {
        if (begin <= 0)
            return ticks; // log10 of 0 or less: no first power of ten
        v = long(std::pow(10.0, std::trunc(std::log10(double(begin)) + 0.9999999)));
    } else {
        // Start just before the first tick that can lie in the clip window (positions grow with
        // the value horizontally and shrink vertically); the ones before it are not listed anyway.
        const double length = horizontal ? w : h;
        const double from = horizontal ? (clipFrom - x) / length : (y + h - clipTo) / length;
        const double k = std::floor(from * double(end - begin) / double(step)) - 1;
        if (k > 0) {
            if (k * double(step) > double(end - begin))
                return ticks;
            v = begin + long(k) * step;
        }
    }
    while (v >= begin && v <= end) {
        float f = logarithmic ? float(std::log10(double(v) / double(begin)) / std::log10(double(end) / double(begin)))
                              : float(double(v - begin) / double(end - begin));
        ScaleTick t;
        t.pos = horizontal ? ClampPixel(x + std::trunc(double(w) * f)) : ClampPixel(y + h - std::trunc(double(h) * f));
        if (t.pos >= clipFrom && t.pos <= clipTo) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%ld", v);
            t.label = buf;
            ticks.push_back(t);
        } else if (!logarithmic && (horizontal ? t.pos > clipTo : t.pos < clipFrom)) {
            break; // past the window: every later tick is further out
        }
        if (logarithmic) {
            if (v > end / 10)
                break;
            v *= 10;
        } else {
            if (v > end - step)
                break;
            v += step;
        }
    }
    return ticks;
}
