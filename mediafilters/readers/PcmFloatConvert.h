// Conversions between interleaved integer PCM (little-endian) and 32-bit floats, as the
// audio-engine filters use them. The width is chosen from the bits per sample: 25 or more: 32-bit,
// 17 to 24: 24-bit (3 bytes), 8 or fewer: 8-bit unsigned, otherwise 16-bit. The caller guarantees
// that both buffers hold `count` samples of the chosen widths.
#pragma once

#include "core/Types.h"

namespace readers {

// Bytes one sample takes at this many bits per sample.
int PcmSampleBytes(int bitsPerSample);
void PcmToFloat(const BYTE* pcm, float* out, long count, int bitsPerSample);
void FloatToPcm(const float* in, BYTE* pcm, long count, int bitsPerSample);

} // namespace readers
