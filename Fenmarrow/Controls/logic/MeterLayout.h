// The level meter's layout without drawing: the pixel of a value and the three zone bars.
#pragma once

#include <vector>

struct MeterSettings {
    long position = 50, min = 0, greenMax = 70, yellowMax = 90, redMax = 100;
    bool horizontal = false;
};

struct MeterBar {
    int zone = 0;      // 0 green, 1 yellow, 2 red
    int start = 0;     // pixel of the zone's lower value (left edge, or the bar's bottom end)
    int endPixel = 0;  // pixel of the bar's end value
    int Length() const { return endPixel > start ? endPixel - start : start - endPixel; }
};

// False when the mapping is undefined (RedMax equal to Min): only the frame is drawn.
bool MeterDrawable(const MeterSettings& s);
int MeterPixel(const MeterSettings& s, long v, int left, int top, int right, int bottom);
std::vector<MeterBar> MeterBars(const MeterSettings& s, int left, int top, int right, int bottom);
