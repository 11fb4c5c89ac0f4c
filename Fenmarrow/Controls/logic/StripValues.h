// The audio strip's numbers: the gain knob's position (dB, its minimum -41 standing for minus
// infinity) and the track's linear gain, and a track level shown on the strip's meter.
#pragma once

namespace controls {

inline constexpr long kKnobMinusInfinity = -41;
inline constexpr long kMeterSilence = -60;

// 0.0 at the knob's minimum, else 10^(p / 20).
float GainFromKnob(long position);
// The knob's minimum for a gain of 0 (or any gain that is not positive), else 20 log10(gain)
// truncated toward zero.
long KnobFromGain(float gain);
// -60 for a level of 0 or less, else 20 log10(level) truncated toward zero.
long MeterFromLevel(float level);

} // namespace controls
