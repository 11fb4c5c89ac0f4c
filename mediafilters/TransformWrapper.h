// CTransformWrapper ("AudioTransform Wrapper Filter"): runs one outside audio effect
// (IEffectPlugin) on the stream as blocks of 32-bit floats, and forwards the effect's property
// pages, presets, persistence and editing-window link so the graph sees the effect as a filter.
//
// Class identifier: CLSID_TransformWrapper {47B93EFA-B77A-4386-9170-EDD2DAA7DD90}.
// Pins: "Input" (identifier "In"), input, MEDIATYPE_Audio with a WAVEFORMATEX block, PCM (8,
// 16, 24 or 32 bits) or 32-bit float; "Output" (identifier "Out"), output, the input's type.
// Threads: Transform/EndOfStream on the upstream streaming thread; SetTransform and the
// forwarded interfaces on the application's thread; start of streaming on the control thread.
// Locks: effectLock_ guards the effect pointer and the connected format; the streaming thread
// takes a reference to the effect under it and calls the effect without the lock.
// Samples: changed in place and passed on; extra output goes out in new delivery buffers, each
// released after delivery. An output array of the effect is owned and destroyed by the wrapper.
// Times: chunks beyond the first continue from the stop time of the one before, at the
// connected sample rate.
#pragma once

#include "FloatBlock.h"

#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

#include <mutex>

namespace wexbridge {

class CTransformWrapper : public mg::CTransInPlaceFilter,
                          public IAudioTransformWrapper,
                          public ISpecifyPropertyPages,
                          public IPersistStream,
                          public ITransformGUIConnect,
                          public IStaticFilterPreset {
public:
    CTransformWrapper();

    MG_DECLARE_IUNKNOWN(mg::CTransInPlaceFilter)

    // IPersist (of the filter and of the persistence interface)
    STDMETHODIMP GetClassID(CLSID* clsid) override;

    // IAudioTransformWrapper: the effect must answer IEffectPlugin (E_NOINTERFACE otherwise).
    STDMETHODIMP SetTransform(IUnknown* effect) override;
    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;
    // IPersistStream
    STDMETHODIMP IsDirty() override { return S_OK; }
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    // ITransformGUIConnect
    STDMETHODIMP ConnectGUI(long window, long flags) override;
    STDMETHODIMP SetGUIState(long state) override;
    STDMETHODIMP NotifyGUI(long code, long value) override;
    // IStaticFilterPreset
    STDMETHODIMP GetPresetCount(long* count) override;
    STDMETHODIMP GetPresetName(long index, WCHAR* name, long count) override;
    STDMETHODIMP LoadPreset(long index) override;

    HRESULT CheckInputType(const mg::CMediaType& in) override;
    HRESULT SetMediaType(PIN_DIRECTION dir, const mg::CMediaType& mt) override;
    HRESULT StartStreaming() override;
    HRESULT Transform(IMediaSample* sample) override;
    HRESULT EndOfStream() override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    ComPtr<IEffectPlugin> Effect();
    template <typename I> HRESULT EffectInterface(ComPtr<I>& out);
    // Delivers the frames of `block` from `first`: into `sample` (when given) first, then into
    // new delivery buffers.
    HRESULT DeliverFrames(FloatBlock& block, IMediaSample* sample);
    REFERENCE_TIME FramesToTime(std::size_t frames) const;

    std::mutex effectLock_;
    ComPtr<IEffectPlugin> effect_;
    WAVEFORMATEX format_{};
    bool formatKnown_ = false;
    REFERENCE_TIME nextTime_ = 0; // streaming thread: where the next extra chunk starts
};

} // namespace wexbridge
