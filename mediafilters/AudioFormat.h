// Shared by the track filter and the transform wrapper: the audio types they accept and the
// move of one buffer between its PCM or float bytes and a float work array.
#pragma once

#include "mediagraph/MediaGraph.h"

#include <vector>

namespace wexbridge {

// Major type audio, a WAVEFORMATEX block, format tag 1 (PCM) or 3 (IEEE float); the format in *out.
HRESULT CheckAudioType(const mg::CMediaType& mt, WAVEFORMATEX* out = nullptr);
bool IsFloatFormat(const WAVEFORMATEX& f);
// Samples (not frames) of `bytes` of audio in format `f`.
std::size_t SampleCount(const WAVEFORMATEX& f, long bytes);
// Buffer bytes to floats and back (float data is copied unchanged).
void ToFloats(const WAVEFORMATEX& f, const BYTE* data, float* out, std::size_t samples);
void FromFloats(const WAVEFORMATEX& f, const float* in, BYTE* data, std::size_t samples);

} // namespace wexbridge
