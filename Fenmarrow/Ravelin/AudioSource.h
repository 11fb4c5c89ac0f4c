// CAudioSource: a clip source bound to an audio clip object of the editing program's audio engine
// (IAudioBuffer for format and length, IAudioClip for the per-column peaks of the waveform).
//
// Threads: user-interface thread only (apartment model).
#pragma once

#include "DispatchCall.h"
#include "KeyedData.h"
#include "PictureCache.h"

#include "core/ComObject.h"

#include <string>

class CAudioSource;
using CAudioSourceDispatch = com::DispatchImpl<CAudioSource, ITimelineSource>;

class CAudioSource final : public core::ComObject<CAudioSourceDispatch, IAudioSource> {
    using SourceDispatch = CAudioSourceDispatch;

public:
    static std::span<const com::DispatchEntry<CAudioSource>> DispatchTable();
    RAVELIN_DISPATCH_HANDLER
    RAVELIN_SHARED_DISPATCH(SourceDispatch)

    STDMETHODIMP SetData(GUID guidType, BYTE* pData, long nByteCount) override;
    STDMETHODIMP GetData(GUID guidType, BYTE* pData, long nByteCount) override;
    STDMETHODIMP GetBitmap(LONGLONG nBegin, LONGLONG nEnd, long nWidth, long nHeight, VARIANT_BOOL vbSelected,
                           long nOverlap, IPicture** ppPicture) override;
    STDMETHODIMP GetDuration(LONGLONG* pnDuration) override;
    STDMETHODIMP GetSourceFilename(BSTR* pbstrFilename) override;
    STDMETHODIMP Duplicate(ITimelineSource** ppDuplicateSource) override;
    STDMETHODIMP SupportsTransitions(VARIANT_BOOL* pbSupportsTransitions) override;

    // IAudioSource: refuses an object without IAudioBuffer, or whose rate or channel count is not
    // positive (E_INVALIDARG; no clip object is held afterwards).
    STDMETHODIMP Create(IUnknown* punkSource) override;
    STDMETHODIMP SetSourceFilename(BSTR bstrFilename) override;

    const ravelin::CPictureCache& Cache() const { return cache_; }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    long rate_ = 0;
    short channels_ = 0;
    LONGLONG duration_ = 0;
    ravelin::CPictureCache cache_;
    std::string file_;
    ravelin::CKeyedData data_;
    ComPtr<IAudioBuffer> clip_;
};
