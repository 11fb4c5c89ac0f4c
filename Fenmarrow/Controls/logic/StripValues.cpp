// Gain and level conversions of the audio strip.
#include "StripValues.h"

#include <cmath>

namespace controls {

float GainFromKnob(long position) {
    return position == kKnobMinusInfinity ? 0.0f : float(std::pow(10.0, double(position) / 20.0));
}

long KnobFromGain(float gain) {
    // A damaged value (negative, not a number) shows as minus infinity, never as a wild angle.
    if (!(gain > 0.0f) || !std::isfinite(gain))
        return kKnobMinusInfinity;
    return long(std::trunc(20.0 * std::log10(double(gain))));
}

long MeterFromLevel(float level) {
    if (!(level > 0.0f) || !std::isfinite(level))
        return kMeterSilence;
    return long(std::trunc(20.0 * std::log10(double(level))));
}

} // namespace controls
