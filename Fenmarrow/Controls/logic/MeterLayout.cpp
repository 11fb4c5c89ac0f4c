// Meter zones: a zone is drawn when the position's pixel lies beyond the zone's start, up to the
// zone's end or the position, whichever comes first.
#include "MeterLayout.h"

#include "Pixel.h"

bool MeterDrawable(const MeterSettings& s) {
    return s.redMax != s.min;
}

int MeterPixel(const MeterSettings& s, long v, int left, int top, int right, int bottom) {
    long long span = (long long)s.redMax - s.min;
    if (span == 0)
        return s.horizontal ? left + 2 : bottom - 1;
    long long px = s.horizontal ? left + (long long)(right - left - 3) * ((long long)v - s.min) / span + 2
                                : bottom - (long long)(bottom - top - 3) * ((long long)v - s.min) / span - 1;
    // Values far outside the range (zones out of order) stay far outside the bounds.
    return ClampPixel(double(px));
}

std::vector<MeterBar> MeterBars(const MeterSettings& s, int left, int top, int right, int bottom) {
    std::vector<MeterBar> bars;
    if (!MeterDrawable(s))
        return bars;
    const long bounds[4] = {s.min, s.greenMax, s.yellowMax, s.redMax};
    const int pos = MeterPixel(s, s.position, left, top, right, bottom);
    for (int zone = 0; zone < 3; ++zone) {
        long L = bounds[zone], U = bounds[zone + 1];
        int pl = MeterPixel(s, L, left, top, right, bottom);
        bool beyond = s.horizontal ? pos > pl : pos < pl;
        if (!beyond)
            continue;
        long e = U < s.position ? U : s.position;
        if (e < L)
            e = L;
        bars.push_back({zone, pl, MeterPixel(s, e, left, top, right, bottom)});
    }
    return bars;
}
