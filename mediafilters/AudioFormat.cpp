// Audio type checks and buffer conversion of the track filter and the transform wrapper.
#include "AudioFormat.h"

#include "SampleConvert.h"

#include <cstring>

namespace wexbridge {

HRESULT CheckAudioType(const mg::CMediaType& mt, WAVEFORMATEX* out) {
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx)
        return VFW_E_TYPE_NOT_ACCEPTED;
    auto wf = mt.GetWaveFormat();
    if (!wf || (wf->wFormatTag != WAVE_FORMAT_PCM && wf->wFormatTag != WAVE_FORMAT_IEEE_FLOAT) ||
        wf->nChannels == 0 || wf->nBlockAlign == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (wf->wFormatTag == WAVE_FORMAT_IEEE_FLOAT && wf->wBitsPerSample != 32)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (wf->wFormatTag == WAVE_FORMAT_PCM &&
        wf->nBlockAlign != wf->nChannels * PcmSampleBytes(wf->wBitsPerSample))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (out)
        *out = *wf;
    return S_OK;
}

bool IsFloatFormat(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
}

std::size_t SampleCount(const WAVEFORMATEX& f, long bytes) {
    if (bytes <= 0 || f.nBlockAlign == 0)
        return 0;
    return std::size_t(bytes / f.nBlockAlign) * f.nChannels;
}

void ToFloats(const WAVEFORMATEX& f, const BYTE* data, float* out, std::size_t samples) {
    if (IsFloatFormat(f))
        std::memcpy(out, data, samples * sizeof(float));
    else
        PcmToFloat(data, out, samples, f.wBitsPerSample);
}

void FromFloats(const WAVEFORMATEX& f, const float* in, BYTE* data, std::size_t samples) {
    if (IsFloatFormat(f))
        std::memcpy(data, in, samples * sizeof(float));
    else
        FloatToPcm(in, data, samples, f.wBitsPerSample);
}

} // namespace wexbridge
