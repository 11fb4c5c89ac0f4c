// The group's audio mixer.
#include "editing/AudioGroupMixer.h"

#include <algorithm>
#include <cstring>

namespace editing {

CMixerInputPin::CMixerInputPin(CAudioGroupMixer* mixer, std::size_t index, const char16_t* name)
    : mg::CBaseInputPin(mixer, name, name), mixer_(mixer), index_(index) {}

HRESULT CMixerInputPin::CheckMediaType(const mg::CMediaType& mt) {
    auto want = mixer_->Type().GetWaveFormat();
    auto wfx = mt.GetWaveFormat();
    return mt.majortype == MEDIATYPE_Audio && mt.subtype == MEDIASUBTYPE_PCM && wfx && want &&
                   wfx->nSamplesPerSec == want->nSamplesPerSec && wfx->nChannels == want->nChannels &&
                   wfx->wBitsPerSample == 16
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP CMixerInputPin::Receive(IMediaSample* sample) {
    if (HRESULT hr = mg::CBaseInputPin::Receive(sample); hr != S_OK)
        return hr;
    return mixer_->Add(index_, sample);
}

STDMETHODIMP CMixerInputPin::EndOfStream() {
    if (HRESULT hr = CheckStreaming(); hr != S_OK)
        return hr;
    return mixer_->End(index_);
}

CMixerOutputPin::CMixerOutputPin(CAudioGroupMixer* mixer) : mg::CBaseOutputPin(mixer, u"Output", u"Output"), mixer_(mixer) {}

HRESULT CMixerOutputPin::CheckMediaType(const mg::CMediaType& mt) {
    auto want = mixer_->Type().GetWaveFormat();
    auto wfx = mt.GetWaveFormat();
    return mt.majortype == MEDIATYPE_Audio && wfx && want && wfx->nSamplesPerSec == want->nSamplesPerSec &&
                   wfx->nChannels == want->nChannels && wfx->wBitsPerSample == 16
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CMixerOutputPin::GetMediaType(int position, mg::CMediaType* mt) {
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = mixer_->Type();
    return S_OK;
}

HRESULT CMixerOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*) {
    ALLOCATOR_PROPERTIES want{2, mixer_->BlockBytes(), 1, 0}, got{};
    HRESULT hr = allocator->SetProperties(&want, &got);
    if (FAILED(hr))
        return hr;
    return got.cbBuffer >= mixer_->BlockBytes() ? S_OK : E_FAIL;
}

CAudioGroupMixer::CAudioGroupMixer(int inputs, int rate, int channels, long blockFrames)
    : mg::CBaseFilter(u"Audio Group Mixer", CLSID_AudioGroupMixer), rate_(rate), channels_(channels),
      blockFrames_(blockFrames), slots_(std::size_t(inputs)) {
    for (int i = 0; i < inputs; ++i) {
        std::u16string name = u"Input " + std::u16string(1, char16_t(u'0' + i % 10));
        if (i >= 10)
            name = u"Input " + std::u16string(1, char16_t(u'0' + i / 10 % 10)) + char16_t(u'0' + i % 10);
        inputs_.push_back(std::make_unique<CMixerInputPin>(this, std::size_t(i), name.c_str()));
    }
    output_ = std::make_unique<CMixerOutputPin>(this);
}

mg::CBasePin* CAudioGroupMixer::GetPin(int n) {
    if (n >= 0 && std::size_t(n) < inputs_.size())
        return inputs_[std::size_t(n)].get();
    return n == int(inputs_.size()) ? output_.get() : nullptr;
}

mg::CMediaType CAudioGroupMixer::Type() const {
    return mg::MakePcmAudioType(DWORD(rate_), WORD(channels_), 16);
}

STDMETHODIMP CAudioGroupMixer::Pause() {
    {
        std::lock_guard lock(lock_);
        if (IsStopped()) {
            stopping_ = false;
            endSent_ = false;
            for (Slot& s : slots_)
                s = Slot{};
        }
    }
    return mg::CBaseFilter::Pause();
}

STDMETHODIMP CAudioGroupMixer::Stop() {
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    return mg::CBaseFilter::Stop();
}

HRESULT CAudioGroupMixer::Add(std::size_t input, IMediaSample* sample) {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    const long bytes = sample->GetActualDataLength();
    std::unique_lock lock(lock_);
    Slot& slot = slots_[input];
    // The previous block of this input has not gone out yet: the others are behind.
    changed_.wait(lock, [&] { return !slot.full || stopping_; });
    if (stopping_)
        return VFW_E_WRONG_STATE;
    slot.data.assign(reinterpret_cast<const std::int16_t*>(data),
                     reinterpret_cast<const std::int16_t*>(data) + std::max(bytes, 0L) / 2);
    sample->GetTime(&slot.start, &slot.stop);
    slot.full = true;
    return SendIfComplete(lock);
}

HRESULT CAudioGroupMixer::End(std::size_t input) {
    std::unique_lock lock(lock_);
    slots_[input].ended = true;
    return SendIfComplete(lock);
}

HRESULT CAudioGroupMixer::SendIfComplete(std::unique_lock<std::mutex>& lock) {
    bool any = false;
    for (const Slot& s : slots_) {
        if (!s.full && !s.ended)
            return S_OK;
        any = any || s.full;
    }
    if (!any) {
        if (endSent_)
            return S_OK;
        endSent_ = true;
        std::lock_guard deliver(deliverLock_);
        lock.unlock();
        output_->DeliverEndOfStream();
        return S_OK;
    }
    std::size_t length = 0;
    REFERENCE_TIME start = 0, stop = 0;
    for (const Slot& s : slots_)
        if (s.full && s.data.size() >= length) {
            length = s.data.size();
            start = s.start;
            stop = s.stop;
        }
    std::vector<int> sum(length, 0);
    for (Slot& s : slots_) {
        if (!s.full)
            continue;
        for (std::size_t i = 0; i < s.data.size(); ++i)
            sum[i] += s.data[i];
        s.full = false;
    }
    bool allEnded = std::all_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.ended; });
    if (allEnded)
        endSent_ = true;
    changed_.notify_all();
    std::lock_guard deliver(deliverLock_);
    lock.unlock();
    HRESULT hr = DeliverSum(sum, start, stop);
    if (allEnded)
        output_->DeliverEndOfStream();
    return hr;
}

HRESULT CAudioGroupMixer::DeliverSum(const std::vector<int>& sum, REFERENCE_TIME start, REFERENCE_TIME stop) {
    const std::size_t length = sum.size();
    ComPtr<IMediaSample> out;
    HRESULT hr = output_->GetDeliveryBuffer(out.GetAddressOf(), nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    BYTE* data = nullptr;
    out->GetPointer(&data);
    const std::size_t n = std::min(length, std::size_t(out->GetSize()) / 2);
    auto* pcm = reinterpret_cast<std::int16_t*>(data);
    for (std::size_t i = 0; i < n; ++i)
        pcm[i] = std::int16_t(std::clamp(sum[i], -32768, 32767));
    out->SetActualDataLength(long(n * 2));
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    return output_->Deliver(out);
}

} // namespace editing
