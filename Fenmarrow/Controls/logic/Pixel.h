// A pixel coordinate from a computed value: far-off values stay far off (±2^24) instead of
// overflowing the 32-bit coordinates of the drawing layer.
#pragma once

#include <cmath>

inline int ClampPixel(double v) {
    constexpr double far = 16777216.0;
    if (!(v > -far)) // also NaN
        return -int(far);
    return v > far ? int(far) : int(v);
}
