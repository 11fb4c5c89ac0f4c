// Decoded audio and clip objects: blocks read in order, shared samples, waveform peaks.
#include "AudioBufferObjects.h"

#include <algorithm>
#include <cstring>

namespace audioengine {
namespace {

// Frames [start, start + count) of `source` (any IAudioBuffer) appended to `into`, read block by
// block from the source's first frame, for audio objects of other implementations.
HRESULT AppendByBlocks(IAudioBuffer* source, short channels, LONGLONG start, LONGLONG count, AudioData& into) {
    const LONGLONG wanted = count * channels;
    LONGLONG skip = start * channels, taken = 0;
    into.samples.reserve(into.samples.size() + std::size_t(wanted));
    while (taken < wanted) {
        SAFEARRAY* block = SafeArrayCreateVector(VT_R4, 0, 1024);
        if (!block)
            return E_OUTOFMEMORY;
        HRESULT hr = source->ReadBlock(0, 0, &block);
        ULONG n = FAILED(hr) || !block ? 0 : block->rgsabound[0].cElements;
        if (n > 0 && block->cbElements == sizeof(float)) {
            void* raw = nullptr;
            if (SUCCEEDED(SafeArrayAccessData(block, &raw))) {
                const float* f = static_cast<const float*>(raw);
                LONGLONG from = std::min<LONGLONG>(skip, n);
                skip -= from;
                LONGLONG use = std::min<LONGLONG>(LONGLONG(n) - from, wanted - taken);
                into.samples.insert(into.samples.end(), f + from, f + from + use);
                taken += use;
                SafeArrayUnaccessData(block);
            }
        }
        if (block)
            SafeArrayDestroy(block);
        if (FAILED(hr))
            return hr;
        if (n == 0)
            return E_INVALIDARG; // the source ended before the range
    }
    return S_OK;
}

} // namespace

HRESULT CAudioBufferBase::ReadNext(const SharedAudio& audio, SAFEARRAY** block) {
    if (!block || !*block)
        return E_POINTER;
    SAFEARRAY* psa = *block;
    if (psa->cDims != 1 || psa->cbElements != sizeof(float))
        return E_INVALIDARG;
    const LONGLONG channels = audio && audio->channels > 0 ? audio->channels : 1;
    const LONGLONG room = LONGLONG(psa->rgsabound[0].cElements) / channels;
    std::lock_guard<std::mutex> hold(lock_);
    const LONGLONG frames = audio ? std::clamp<LONGLONG>(audio->Frames() - readFrame_, 0, room) : 0;
    SAFEARRAYBOUND bound{ULONG(frames * channels), 0};
    if (frames > 0) {
        void* raw = nullptr;
        if (HRESULT hr = SafeArrayAccessData(psa, &raw); FAILED(hr))
            return hr;
        std::memcpy(raw, audio->samples.data() + readFrame_ * channels, std::size_t(frames * channels) * sizeof(float));
        SafeArrayUnaccessData(psa);
    }
    if (HRESULT hr = SafeArrayRedim(psa, &bound); FAILED(hr))
        return hr;
    readFrame_ += frames;
    return frames > 0 ? S_OK : S_FALSE;
}

HRESULT CAudioBufferBase::FormatOf(const SharedAudio& audio, long fallbackRate, short fallbackChannels, long* rate,
                                   short* channels) {
    if (!rate || !channels)
        return E_POINTER;
    *rate = audio ? audio->rate : fallbackRate;
    *channels = audio ? audio->channels : fallbackChannels;
    return S_OK;
}

// ---- CDecodedAudio ------------------------------------------------------------------------------

STDMETHODIMP CDecodedAudio::ReadBlock(long, long, SAFEARRAY** block) {
    return ReadNext(audio_, block);
}

STDMETHODIMP CDecodedAudio::GetFormat(long* rate, short* channels) {
    return FormatOf(audio_, 0, 0, rate, channels);
}

STDMETHODIMP CDecodedAudio::GetLength(LONGLONG* length) {
    if (!length)
        return E_POINTER;
    *length = audio_ ? audio_->Frames() : 0;
    return S_OK;
}

STDMETHODIMP CDecodedAudio::GetShared(SharedAudio* audio) {
    if (!audio)
        return E_POINTER;
    *audio = audio_;
    return S_OK;
}

// ---- CAudioClipObject ---------------------------------------------------------------------------

SharedAudio CAudioClipObject::Current() {
    std::lock_guard<std::mutex> hold(lock_);
    return audio_;
}

STDMETHODIMP CAudioClipObject::ReadBlock(long, long, SAFEARRAY** block) {
    return ReadNext(Current(), block);
}

STDMETHODIMP CAudioClipObject::GetFormat(long* rate, short* channels) {
    std::lock_guard<std::mutex> hold(lock_);
    return FormatOf(nullptr, rate_, channels_, rate, channels);
}

STDMETHODIMP CAudioClipObject::GetLength(LONGLONG* length) {
    if (!length)
        return E_POINTER;
    SharedAudio audio = Current();
    *length = audio ? audio->Frames() : 0;
    return S_OK;
}

STDMETHODIMP CAudioClipObject::GetShared(SharedAudio* audio) {
    if (!audio)
        return E_POINTER;
    *audio = Current();
    return S_OK;
}

STDMETHODIMP CAudioClipObject::SetFormat(long rate, short channels, short sampleType) {
    if (rate <= 0 || channels < 1 || channels > 8)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(lock_);
    rate_ = rate;
    channels_ = channels;
    sampleType_ = sampleType;
    return S_OK;
}

STDMETHODIMP CAudioClipObject::BeginUpdate() {
    std::lock_guard<std::mutex> hold(lock_);
    pending_ = std::make_shared<AudioData>();
    pending_->rate = rate_;
    pending_->channels = channels_;
    pendingShared_.reset();
    return S_OK;
}

STDMETHODIMP CAudioClipObject::CopyFrom(IUnknown* audio, LONGLONG start, LONGLONG count) {
    if (!audio)
        return E_POINTER;
    ComPtr<IAudioBuffer> source;
    if (FAILED(audio->QueryInterface(IID_IAudioBuffer, source.GetVoidAddress())) || !source)
        return E_NOINTERFACE;
    long rate = 0;
    short channels = 0;
    LONGLONG length = 0;
    if (FAILED(source->GetFormat(&rate, &channels)) || FAILED(source->GetLength(&length)))
        return E_FAIL;
    std::lock_guard<std::mutex> hold(lock_);
    if (rate_ <= 0 || rate != rate_ || channels != channels_)
        return E_INVALIDARG;
    if (start < 0 || count < 0 || start > length || count > length - start)
        return E_INVALIDARG;
    if (!pending_) { // a CopyFrom without BeginUpdate adds to what the clip has
        pending_ = std::make_shared<AudioData>();
        pending_->rate = rate_;
        pending_->channels = channels_;
        if (audio_)
            pending_->samples = audio_->samples;
        pendingShared_.reset();
    }
    if (pendingShared_) { // a second copy after a shared whole source: make it our own first
        pending_->samples = pendingShared_->samples;
        pendingShared_.reset();
    }
    ComPtr<IAudioSampleStore> store;
    SharedAudio shared;
    if (SUCCEEDED(audio->QueryInterface(IID_IAudioSampleStore, store.GetVoidAddress())) && store &&
        SUCCEEDED(store->GetShared(&shared)) && shared) {
        if (pending_->samples.empty() && start == 0 && count == shared->Frames()) {
            pendingShared_ = std::move(shared);
            return S_OK;
        }
        const auto* from = shared->samples.data() + start * channels_;
        pending_->samples.insert(pending_->samples.end(), from, from + count * channels_);
        return S_OK;
    }
    return AppendByBlocks(source, channels_, start, count, *pending_);
}

STDMETHODIMP CAudioClipObject::EndUpdate() {
    std::lock_guard<std::mutex> hold(lock_);
    if (pendingShared_)
        audio_ = std::move(pendingShared_);
    else if (pending_)
        audio_ = std::move(pending_);
    pending_.reset();
    pendingShared_.reset();
    readFrame_ = 0;
    return S_OK;
}

STDMETHODIMP CAudioClipObject::GetPeaks(LONGLONG first, LONGLONG end, SAFEARRAY* peaks) {
    if (!peaks)
        return E_POINTER;
    if (peaks->cDims != 1 || peaks->cbElements != sizeof(float))
        return E_INVALIDARG;
    SharedAudio audio = Current();
    const std::size_t channels = audio && audio->channels > 0 ? std::size_t(audio->channels) : 1;
    const std::size_t columns = peaks->rgsabound[0].cElements / (2 * channels);
    void* raw = nullptr;
    if (HRESULT hr = SafeArrayAccessData(peaks, &raw); FAILED(hr))
        return hr;
    float* out = static_cast<float*>(raw);
    std::fill(out, out + columns * 2 * channels, 0.0f);
    const LONGLONG frames = audio ? audio->Frames() : 0;
    for (std::size_t x = 0; x < columns; ++x) {
        const LONGLONG a = std::max<LONGLONG>(first + (end - first) * LONGLONG(x) / LONGLONG(columns), 0);
        const LONGLONG b = std::min(std::max(first + (end - first) * LONGLONG(x + 1) / LONGLONG(columns), a + 1), frames);
        float* column = out + x * 2 * channels;
        for (LONGLONG s = a; s < b; ++s) {
            const float* frame = audio->samples.data() + std::size_t(s) * channels;
            for (std::size_t c = 0; c < channels; ++c) {
                const float v = std::clamp(frame[c], -1.0f, 1.0f);
                float& lo = column[2 * c];
                float& hi = column[2 * c + 1];
                lo = s == a ? v : std::min(lo, v);
                hi = s == a ? v : std::max(hi, v);
            }
        }
    }
    SafeArrayUnaccessData(peaks);
    return S_OK;
}

} // namespace audioengine
