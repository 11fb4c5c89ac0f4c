// Ruler step choice: the first candidate of the mode whose step spans at least 70 pixels, then
// tenfold steps; ticks from the first multiple of the step at or before the range's start.
#include "RulerLayout.h"

#include "Pixel.h"

#include <climits>
#include <cmath>

namespace {
// End - Begin without 64-bit overflow.
double Range(const RulerSettings& s) {
    return double(__int128(s.end) - __int128(s.begin));
}
} // namespace

bool RulerDrawable(const RulerSettings& s, int width) {
    if (width <= 0 || s.end <= s.begin)
        return false;
    if (s.unitsPerSec <= 0 && s.mode != 2 && s.mode != 4)
        return false;
    if (s.mode == 2 && (s.unitsPerBeat <= 0 || s.beatsPerBar <= 0))
        return false;
    return true;
}

RulerStep ChooseRulerStep(const RulerSettings& s, int width) {
    RulerStep r;
    if (!RulerDrawable(s, width))
        return r;
    CTimeString ts;
    ts.SetFormat(s.mode, s.unitsPerSec, s.beatsPerBar, s.unitsPerBeat);
    std::vector<CTimeString::TickStep> steps;
    int64_t base = ts.GetTickSteps(steps);
    const double range = Range(s);
    std::size_t next = 0;
    double step = 0;
    int subdivisions = 10;
    while (double(width) * step / range < 70) {
        if (next < steps.size()) {
            step = CTimeString::StepValue(base, steps[next]);
            int64_t m = steps[next].multiplier;
            subdivisions = m > 1 && m <= 10 ? int(m) : 10;
            ++next;
        } else {
            step = std::max(step * 10, 1.0);
            subdivisions = 10;
        }
    }
    r.step = step;
    r.subdivisions = subdivisions;
    return r;
}

std::vector<RulerTick> RulerTicks(const RulerSettings& s, int left, int right) {
    std::vector<RulerTick> ticks;
    const int width = right - left;
    RulerStep st = ChooseRulerStep(s, width);
    if (st.step <= 0)
        return ticks;
    CTimeString ts;
    ts.SetFormat(s.mode, s.unitsPerSec, s.beatsPerBar, s.unitsPerBeat);
    const double range = Range(s);
    const double minor = st.step * width / (st.subdivisions * range);
    for (double v = std::floor(double(s.begin) / st.step) * st.step; v < double(s.end); v += st.step) {
        RulerTick t;
        t.x = ClampPixel(left + std::trunc((v - double(s.begin)) * width / range));
        const double label = std::ceil(v);
        ts.Format(label >= 9.2233720368547758e18 ? INT64_MAX : label <= -9.2233720368547758e18 ? INT64_MIN : int64_t(label));
        t.label = ts.Text();
        t.major = t.x >= left;
        for (int i = 1; i < st.subdivisions; ++i) {
            int mx = ClampPixel(t.x + i * minor);
            if (mx >= left && mx <= right)
                t.minor.push_back(mx);
        }
        ticks.push_back(std::move(t));
        if (v + st.step <= v) // precision exhausted: the next tick would repeat this one
            break;
    }
    return ticks;
}
