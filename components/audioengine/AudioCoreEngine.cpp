// The engine object: collecting a run's blocks and handing out its audio.
#include "AudioCoreEngine.h"

#include "AudioBufferObjects.h"

#include <cstring>

namespace audioengine {

STDMETHODIMP CAudioCoreEngine::GetDecodedAudio(IUnknown** audio) {
    if (!audio)
        return E_POINTER;
    *audio = nullptr;
    SharedAudio decoded;
    {
        std::lock_guard<std::mutex> hold(lock_);
        decoded = decoded_;
    }
    if (!decoded)
        return E_FAIL;
    ComPtr<CDecodedAudio> object = core::MakeCom<CDecodedAudio>(std::move(decoded));
    if (!object)
        return E_OUTOFMEMORY;
    *audio = static_cast<IAudioBuffer*>(object.Detach());
    return S_OK;
}

STDMETHODIMP CAudioCoreEngine::ReleaseDecodedAudio() {
    std::lock_guard<std::mutex> hold(lock_);
    decoded_.reset();
    return S_OK;
}

STDMETHODIMP CAudioCoreEngine::PrepareImport(short, long) {
    std::lock_guard<std::mutex> hold(lock_);
    decoded_.reset();
    collecting_.reset();
    return S_OK;
}

STDMETHODIMP CAudioCoreEngine::SetFormat(long rate, short channels) {
    if (rate <= 0 || channels <= 0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> hold(lock_);
    if (collecting_)
        return E_UNEXPECTED;
    rate_ = rate;
    channels_ = channels;
    return S_OK;
}

STDMETHODIMP CAudioCoreEngine::Start() {
    std::lock_guard<std::mutex> hold(lock_);
    if (rate_ <= 0)
        return E_UNEXPECTED;
    decoded_.reset();
    collecting_ = std::make_shared<AudioData>();
    collecting_->rate = rate_;
    collecting_->channels = channels_;
    return S_OK;
}

STDMETHODIMP CAudioCoreEngine::TakeBlock(SAFEARRAY* block) {
    if (!block)
        return E_POINTER;
    if (block->cDims != 1 || block->cbElements != sizeof(float))
        return E_INVALIDARG;
    const ULONG count = block->rgsabound[0].cElements;
    std::lock_guard<std::mutex> hold(lock_);
    if (!collecting_)
        return E_UNEXPECTED;
    if (count % ULONG(channels_) != 0)
        return E_INVALIDARG;
    void* raw = nullptr;
    if (HRESULT hr = SafeArrayAccessData(block, &raw); FAILED(hr))
        return hr;
    const float* f = static_cast<const float*>(raw);
    try {
        collecting_->samples.insert(collecting_->samples.end(), f, f + count);
    } catch (const std::bad_alloc&) {
        SafeArrayUnaccessData(block);
        collecting_.reset(); // this run cannot complete any more
        return E_OUTOFMEMORY;
    }
    SafeArrayUnaccessData(block);
    return S_OK;
}

STDMETHODIMP CAudioCoreEngine::Stop() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!collecting_)
        return E_UNEXPECTED;
    collecting_->samples.shrink_to_fit();
    decoded_ = std::move(collecting_);
    collecting_.reset();
    return S_OK;
}

} // namespace audioengine
