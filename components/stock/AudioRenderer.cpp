// The stock audio renderer over SDL2.
#include "AudioRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace stock {

namespace {
constexpr auto kPoll = std::chrono::milliseconds(5);
}

CAudioRenderer::CAudioRenderer()
    : mg::CBaseRenderer(u"Audio Renderer", CLSID_AudioRenderer), clockState_(std::make_shared<AudioClockState>()) {
    clock_ = ComPtr<IReferenceClock>(core::MakeCom<CAudioClock>(clockState_).Get());
}

HRESULT CAudioRenderer::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IReferenceClock && clock_ && QueuesAhead())
        return mg::GetInterface(clock_.Get(), ppv);
    if (riid == IID_IAudioRendererQueue)
        return mg::GetInterface(static_cast<IAudioRendererQueue*>(this), ppv);
    return mg::CBaseRenderer::QueryInterfaceExtra(riid, ppv);
}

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
    bytesPerSecond_ = rate_ * channels_ * 2;
    return S_OK;
}

HRESULT CAudioRenderer::OnStartStreaming() {
    {
        std::lock_guard lock(queueLock_);
        ring_.assign(std::size_t(std::max(bytesPerSecond_, 4096)), 0);
        head_ = size_ = 0;
        haveQueueTime_ = false;
    }
    clockState_->Release();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return S_OK; // heard nowhere, paced by the clock
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels_);
    // At most about 30 pulls a second: twice the largest power of two within rate / 30 samples,
    // at least 512 (2,048 at 44.1 and 48 kHz), as common players ask.
    int below = 1;
    while (below * 2 <= rate_ / 30 && below < 16384)
        below *= 2;
    want.samples = Uint16(std::max(512, below * 2));
    want.callback = &CAudioRenderer::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return S_OK;
    }
    // What is heard at a pull: about the output's buffer before the one being pulled (two buffers
    // behind the end of what this pull hands over).
    latency_ = REFERENCE_TIME(have.samples) * 10'000'000 / std::max(rate_, 1);
    return S_OK;
}

HRESULT CAudioRenderer::OnStopStreaming() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a pull in progress
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    clockState_->Release();
    std::lock_guard lock(queueLock_);
    head_ = size_ = 0;
    haveQueueTime_ = false;
    return S_OK;
}

STDMETHODIMP CAudioRenderer::Pause() {
    const bool wasRunning = State() == State_Running;
    HRESULT hr = mg::CBaseRenderer::Pause();
    if (wasRunning && device_ != 0) {
        SDL_PauseAudioDevice(device_, 1);
        clockState_->Release();
    }
    return hr;
}

STDMETHODIMP CAudioRenderer::Run(REFERENCE_TIME tStart) {
    HRESULT hr = mg::CBaseRenderer::Run(tStart);
    if (SUCCEEDED(hr) && device_ != 0)
        SDL_PauseAudioDevice(device_, 0);
    return hr;
}

STDMETHODIMP CAudioRenderer::SetQueueAhead(REFERENCE_TIME ahead) {
    if (ahead < 0 || ahead > kMaxQueueAhead)
        return E_INVALIDARG;
    queueAhead_ = ahead;
    return S_OK;
}

void CAudioRenderer::Callback(void* self, std::uint8_t* out, int len) {
    static_cast<CAudioRenderer*>(self)->Pull(out, len);
}

void CAudioRenderer::Pull(std::uint8_t* out, int len) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(queueLock_);
    const std::size_t n = std::min(std::size_t(std::max(len, 0)), size_);
    const std::size_t first = std::min(n, ring_.size() - head_);
    std::memcpy(out, ring_.data() + head_, first);
    std::memcpy(out + first, ring_.data(), n - first);
    std::memset(out + n, 0, std::size_t(len) - n);
    head_ = (head_ + n) % ring_.size();
    size_ -= n;
    if (n == 0 || !haveQueueTime_ || State() != State_Running || bytesPerSecond_ <= 0) {
        clockState_->Release();
        return;
    }
    const REFERENCE_TIME pulled = REFERENCE_TIME(n) * 10'000'000 / bytesPerSecond_;
    // What is heard now left the queue `latency_` ago.
    clockState_->Anchor(StartTime() + queueTime_ - latency_, now, pulled);
    queueTime_ += pulled;
    if (size_ == 0)
        haveQueueTime_ = false;
}

REFERENCE_TIME CAudioRenderer::QueuedTime() {
    std::lock_guard lock(queueLock_);
    return bytesPerSecond_ > 0 ? REFERENCE_TIME(size_) * 10'000'000 / bytesPerSecond_ : 0;
}

HRESULT CAudioRenderer::DoRenderSample(IMediaSample* sample) {
    if (device_ == 0)
        return S_OK;
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    const long bytes = sample->GetActualDataLength();
    if (bytes <= 0)
        return S_OK;
    // Queueing ahead: the queue is kept ahead of what is heard (paused, it waits for Run).
    while (QueuesAhead() && QueuedTime() > queueAhead_.load()) {
        if (IsStopped() || Input()->IsFlushing())
            return S_OK;
        std::this_thread::sleep_for(kPoll);
    }
    REFERENCE_TIME start = 0, stop = 0;
    const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
    std::lock_guard lock(queueLock_);
    if (!haveQueueTime_) {
        queueTime_ = timed ? start : 0;
        haveQueueTime_ = true;
    }
    if (size_ + std::size_t(bytes) > ring_.size()) { // grow, keeping the order
        std::vector<std::uint8_t> bigger(size_ + std::size_t(bytes) + ring_.size());
        const std::size_t first = std::min(size_, ring_.size() - head_);
        std::memcpy(bigger.data(), ring_.data() + head_, first);
        std::memcpy(bigger.data() + first, ring_.data(), size_ - first);
        ring_.swap(bigger);
        head_ = 0;
    }
    std::size_t tail = (head_ + size_) % ring_.size();
    const std::size_t first = std::min(std::size_t(bytes), ring_.size() - tail);
    std::memcpy(ring_.data() + tail, data, first);
    std::memcpy(ring_.data(), data + first, std::size_t(bytes) - first);
    size_ += std::size_t(bytes);
    return S_OK;
}

HRESULT CAudioRenderer::OnEndOfStream() {
    // Queueing ahead, the end is reported once the sound has been heard, not when it was queued.
    if (device_ == 0 || !QueuesAhead())
        return S_OK;
    while (QueuedTime() > 0) {
        if (IsStopped() || Input()->IsFlushing())
            return S_OK;
        std::this_thread::sleep_for(kPoll);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(latency_ / 10);
    while (std::chrono::steady_clock::now() < until && !IsStopped() && !Input()->IsFlushing())
        std::this_thread::sleep_for(kPoll);
    return S_OK;
}

} // namespace stock
