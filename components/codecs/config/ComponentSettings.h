// What the committed parameters of each component select in the engine: the single place where
// preset values, bit rates, indexes, sizes and multiplexer values are turned into settings.
#pragma once

#include "EncoderPresets.h"
#include "ModuleParameters.h"

#include <string>

namespace codecs {

// MPEG-2 video: preset, rate-control mode (0 drops the peak limit), kbit/s, closed GOPs.
VideoEncoderSettings Mpeg2VideoSettings(const ModuleParameters& p, AVRational fps);
// AVC: preset and bit/s. MPEG-4 Part 2: preset and bit/s.
VideoEncoderSettings AvcSettings(const ModuleParameters& p);
VideoEncoderSettings Mpeg4Part2Settings(const ModuleParameters& p);
// MP2: bit-rate index (0-13, default 192 kbit/s) and channel count (1 or 2, default 2).
AudioEncoderSettings Mp2Settings(const ModuleParameters& p);
// AAC: bit-rate index (0-27, default 128 kbit/s).
AudioEncoderSettings AacSettings(const ModuleParameters& p);
// Resampler: output rate in Hz, 0 (or unset) keeps the input's.
int ResamplerRate(const ModuleParameters& p);
// Resampler: the most output channels; 0 keeps the input's count.
int ResamplerMaxChannels(const ModuleParameters& p);
// Exactly this many output channels (1..8), 0 when not set.
int ResamplerOutputChannels(const ModuleParameters& p);
// Frame-rate converter: the signed "x 100" rate from the 32-bit pattern; {0,1} keeps the rate.
AVRational ConverterRate(const ModuleParameters& p);
// Resizer: output size; false when resizing is off or no size was given.
bool ResizerSize(const ModuleParameters& p, int* width, int* height);
// Multiplexers: the libavformat muxer name.
std::string ProgramStreamMuxFormat(const ModuleParameters& p);
std::string Mp4MuxFormat(const ModuleParameters& p);

} // namespace codecs
