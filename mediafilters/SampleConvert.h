// Converters between interleaved little-endian integer PCM and 32-bit floats. The sample width
// follows from the bits per sample: 1-8 one unsigned byte, 9-16 two bytes, 17-24 three bytes,
// 25 and more four bytes. Nothing is checked: both buffers hold `count` samples.
#pragma once

#include "core/Types.h"

namespace wexbridge {

void PcmToFloat(const void* pcm, float* out, std::size_t count, int bitsPerSample);
void FloatToPcm(const float* in, void* pcm, std::size_t count, int bitsPerSample);
// Bytes of one sample for the given bits per sample.
int PcmSampleBytes(int bitsPerSample);

} // namespace wexbridge
