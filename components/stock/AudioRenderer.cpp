// The stock audio renderer over SDL2.
#include "AudioRenderer.h"

#include <SDL.h>

namespace stock {

CAudioRenderer::CAudioRenderer() : mg::CBaseRenderer(u"Audio Renderer", CLSID_AudioRenderer) {}

HRESULT CAudioRenderer::CheckMediaType(const mg::CMediaType& mt) {
    auto wfx = mt.GetWaveFormat();
    return mt.majortype == MEDIATYPE_Audio && wfx && wfx->wFormatTag == WAVE_FORMAT_PCM && wfx->wBitsPerSample == 16 &&
                   wfx->nChannels >= 1 && wfx->nChannels <= 8 && wfx->nSamplesPerSec > 0
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAudioRenderer::SetMediaType(const mg::CMediaType& mt) {
    auto wfx = mt.GetWaveFormat();
    rate_ = int(wfx->nSamplesPerSec);
    channels_ = int(wfx->nChannels);
    return S_OK;
}

HRESULT CAudioRenderer::OnStartStreaming() {
    started_ = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return S_OK; // heard nowhere
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels_);
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return S_OK;
}

HRESULT CAudioRenderer::OnStopStreaming() {
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    return S_OK;
}

HRESULT CAudioRenderer::DoRenderSample(IMediaSample* sample) {
    if (device_ == 0)
        return S_OK;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    const long bytes = sample->GetActualDataLength();
    if (bytes > 0 && SDL_QueueAudio(device_, data, Uint32(bytes)) == 0 && !started_) {
        SDL_PauseAudioDevice(device_, 0);
        started_ = true;
    }
    return S_OK;
}

} // namespace stock
