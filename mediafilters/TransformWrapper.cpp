// CTransformWrapper: blocks of floats through the effect, and the forwarded interfaces.
#include "TransformWrapper.h"

#include "AudioFormat.h"

#include <algorithm>
#include <cstring>

namespace wexbridge {

CTransformWrapper::CTransformWrapper()
    : mg::CTransInPlaceFilter(u"AudioTransform Wrapper Filter", CLSID_TransformWrapper) {}

HRESULT CTransformWrapper::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAudioTransformWrapper)
        return mg::GetInterface(static_cast<IAudioTransformWrapper*>(this), ppv);
    if (riid == IID_ISpecifyPropertyPages)
        return mg::GetInterface(static_cast<ISpecifyPropertyPages*>(this), ppv);
    if (riid == IID_IPersistStream)
        return mg::GetInterface(static_cast<IPersistStream*>(this), ppv);
    if (riid == IID_ITransformGUIConnect)
        return mg::GetInterface(static_cast<ITransformGUIConnect*>(this), ppv);
    if (riid == IID_IStaticFilterPreset)
        return mg::GetInterface(static_cast<IStaticFilterPreset*>(this), ppv);
    return mg::CTransInPlaceFilter::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CTransformWrapper::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_TransformWrapper;
    return S_OK;
}

ComPtr<IEffectPlugin> CTransformWrapper::Effect() {
    std::lock_guard lock(effectLock_);
    return effect_;
}

template <typename I> HRESULT CTransformWrapper::EffectInterface(ComPtr<I>& out) {
    ComPtr<IEffectPlugin> e = Effect();
    if (!e)
        return E_NOINTERFACE;
    return e->QueryInterface(uuidof<I>(), out.GetVoidAddress());
}

STDMETHODIMP CTransformWrapper::SetTransform(IUnknown* effect) {
    ComPtr<IEffectPlugin> e;
    if (effect) {
        HRESULT hr = effect->QueryInterface(IID_IEffectPlugin, e.GetVoidAddress());
        if (FAILED(hr))
            return hr;
    }
    WAVEFORMATEX f{};
    bool known = false;
    {
        std::lock_guard lock(effectLock_);
        effect_ = e;
        f = format_;
        known = formatKnown_;
    }
    // An effect set after connection learns the connected format as well.
    if (e && known)
        e->SetFormat(long(f.nSamplesPerSec), long(f.nChannels));
    return S_OK;
}

STDMETHODIMP CTransformWrapper::GetPages(CAUUID* pages) {
    if (!pages)
        return E_POINTER;
    if (ComPtr<IEffectPlugin> e = Effect())
        return e->GetPages(pages);
    pages->cElems = 0;
    pages->pElems = nullptr;
    return S_OK;
}

STDMETHODIMP CTransformWrapper::Save(IStream* stream, BOOL) {
    ComPtr<IEffectPlugin> e = Effect();
    if (!e)
        return S_OK;
    if (!stream)
        return E_POINTER;
    auto id = core::GuidToBytes(CLSID_TransformWrapper);
    ULONG written = 0;
    HRESULT hr = stream->Write(id.data(), ULONG(id.size()), &written);
    if (FAILED(hr))
        return hr;
    return e->Save(stream);
}

STDMETHODIMP CTransformWrapper::Load(IStream* stream) {
    ComPtr<IEffectPlugin> e = Effect();
    if (!e)
        return S_OK;
    if (!stream)
        return E_POINTER;
    std::array<BYTE, 16> id{};
    ULONG read = 0;
    HRESULT hr = stream->Read(id.data(), ULONG(id.size()), &read);
    if (FAILED(hr) || read != id.size() || core::GuidFromBytes(id.data()) != CLSID_TransformWrapper)
        return E_FAIL;
    return e->Load(stream);
}

STDMETHODIMP CTransformWrapper::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size)
        return E_POINTER;
    std::memset(size, 0, sizeof *size);
    ComPtr<IEffectPlugin> e = Effect();
    if (!e)
        return S_OK;
    ULONG bytes = 0;
    HRESULT hr = e->GetSize(&bytes);
    if (FAILED(hr))
        return hr;
    size->QuadPart = ULONGLONG(bytes) + 16;
    return S_OK;
}

STDMETHODIMP CTransformWrapper::ConnectGUI(long window, long flags) {
    ComPtr<ITransformGUIConnect> g;
    return FAILED(EffectInterface(g)) ? E_FAIL : g->ConnectGUI(window, flags);
}

STDMETHODIMP CTransformWrapper::SetGUIState(long state) {
    ComPtr<ITransformGUIConnect> g;
    return FAILED(EffectInterface(g)) ? E_FAIL : g->SetGUIState(state);
}

STDMETHODIMP CTransformWrapper::NotifyGUI(long code, long value) {
    ComPtr<ITransformGUIConnect> g;
    return FAILED(EffectInterface(g)) ? E_FAIL : g->NotifyGUI(code, value);
}

STDMETHODIMP CTransformWrapper::GetPresetCount(long* count) {
    ComPtr<IStaticFilterPreset> p;
    HRESULT hr = EffectInterface(p);
    return FAILED(hr) ? hr : p->GetPresetCount(count);
}

STDMETHODIMP CTransformWrapper::GetPresetName(long index, WCHAR* name, long count) {
    ComPtr<IStaticFilterPreset> p;
    HRESULT hr = EffectInterface(p);
    return FAILED(hr) ? hr : p->GetPresetName(index, name, count);
}

STDMETHODIMP CTransformWrapper::LoadPreset(long index) {
    ComPtr<IStaticFilterPreset> p;
    HRESULT hr = EffectInterface(p);
    return FAILED(hr) ? hr : p->LoadPreset(index);
}

HRESULT CTransformWrapper::CheckInputType(const mg::CMediaType& in) {
    return CheckAudioType(in);
}

HRESULT CTransformWrapper::SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) {
    if (dir != PINDIR_INPUT)
        return S_OK;
    WAVEFORMATEX f{};
    HRESULT hr = CheckAudioType(mt, &f);
    if (FAILED(hr))
        return hr;
    ComPtr<IEffectPlugin> e;
    {
        std::lock_guard lock(effectLock_);
        format_ = f;
        formatKnown_ = true;
        e = effect_;
    }
    if (e)
        e->SetFormat(long(f.nSamplesPerSec), long(f.nChannels));
    return S_OK;
}

HRESULT CTransformWrapper::StartStreaming() {
    nextTime_ = 0;
    if (ComPtr<IEffectPlugin> e = Effect())
        e->StreamStart();
    return S_OK;
}

REFERENCE_TIME CTransformWrapper::FramesToTime(std::size_t frames) const {
    return format_.nSamplesPerSec ? REFERENCE_TIME(frames) * UNITS / REFERENCE_TIME(format_.nSamplesPerSec)
                                  : 0;
}

HRESULT CTransformWrapper::DeliverFrames(FloatBlock& block, IMediaSample* first) {
    std::size_t channels = format_.nChannels;
    std::size_t frames = block.Count() / channels;
    const float* values = block.Data();
    std::size_t done = 0;
    bool useFirst = first != nullptr;
    while (done < frames || useFirst) {
        ComPtr<IMediaSample> out;
        if (useFirst) {
            out = first;
        } else {
            HRESULT hr = Output()->GetDeliveryBuffer(&out, nullptr, nullptr, 0);
            if (FAILED(hr))
                return IsStopped() ? VFW_E_WRONG_STATE : hr;
        }
        std::size_t n = std::min(frames - done, std::size_t(out->GetSize()) / format_.nBlockAlign);
        if (n == 0) {
            if (!useFirst)
                return VFW_E_BUFFER_OVERFLOW;
            useFirst = false; // nothing for the input buffer: it is not passed on
            continue;
        }
        BYTE* data = nullptr;
        out->GetPointer(&data);
        FromFloats(format_, values + done * channels, data, n * channels);
        out->SetActualDataLength(long(n * format_.nBlockAlign));
        REFERENCE_TIME start = nextTime_, s0 = 0, s1 = 0;
        if (useFirst && first->GetTime(&s0, &s1) == S_OK)
            start = s0; // the first chunk keeps the input's start time
        REFERENCE_TIME stop = start + FramesToTime(n);
        out->SetTime(&start, &stop);
        nextTime_ = stop;
        done += n;
        useFirst = false;
        HRESULT hr = Output()->Deliver(out);
        if (FAILED(hr) || hr == S_FALSE)
            return hr;
    }
    return S_OK;
}

HRESULT CTransformWrapper::Transform(IMediaSample* sample) {
    REFERENCE_TIME s0 = 0, s1 = 0;
    HRESULT th = sample->GetTime(&s0, &s1);
    ComPtr<IEffectPlugin> e = Effect();
    if (!e) {
        if (th == S_OK)
            nextTime_ = s1;
        return S_OK; // delivered unchanged by the base
    }
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::size_t count = SampleCount(format_, sample->GetActualDataLength());
    FloatBlock input(count);
    float* values = input.Data();
    if (count && !values)
        return E_OUTOFMEMORY;
    if (count)
        ToFloats(format_, data, values, count);
    SAFEARRAY* produced = nullptr;
    e->ProcessBlock(input.Get(), &produced); // only the presence of an output array matters
    FloatBlock output = FloatBlock::Adopt(produced);
    if (!output) {
        if (count)
            FromFloats(format_, values, data, count);
        if (th == S_OK)
            nextTime_ = s1;
        return S_OK;
    }
    HRESULT hr = DeliverFrames(output, sample);
    return FAILED(hr) ? hr : S_FALSE; // delivered here
}

HRESULT CTransformWrapper::EndOfStream() {
    if (ComPtr<IEffectPlugin> e = Effect()) {
        SAFEARRAY* rest = nullptr;
        e->Flush(&rest);
        FloatBlock tail = FloatBlock::Adopt(rest);
        if (tail && tail.Count() >= format_.nChannels && Output()->IsConnected()) {
            HRESULT hr = DeliverFrames(tail, nullptr);
            if (FAILED(hr))
                return hr;
        }
    }
    return mg::CTransInPlaceFilter::EndOfStream();
}

} // namespace wexbridge
