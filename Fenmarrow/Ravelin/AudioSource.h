// CAudioSource: a clip source bound to an audio clip object of the editing program's audio engine
// (IAudioBuffer for format and length, IAudioClip for the per-column peaks of the waveform).
//
// Threads: user-interface thread only (apartment model).
#pragma once

#include "ClipSource.h"

class CAudioSource final : public ravelin::CClipSource<CAudioSource, IAudioSource> {
public:
    STDMETHODIMP GetBitmap(LONGLONG nBegin, LONGLONG nEnd, long nWidth, long nHeight, VARIANT_BOOL vbSelected,
                           long nOverlap, IPicture** ppPicture) override;
    STDMETHODIMP GetDuration(LONGLONG* pnDuration) override;
    STDMETHODIMP Duplicate(ITimelineSource** ppDuplicateSource) override;
    STDMETHODIMP SupportsTransitions(VARIANT_BOOL* pbSupportsTransitions) override;

    // IAudioSource: refuses an object without IAudioBuffer, or whose rate or channel count is not
    // positive (E_INVALIDARG; no clip object is held afterwards).
    STDMETHODIMP Create(IUnknown* punkSource) override;
    STDMETHODIMP SetSourceFilename(BSTR bstrFilename) override;

private:
    long rate_ = 0;
    short channels_ = 0;
    LONGLONG duration_ = 0;
    ComPtr<IAudioBuffer> clip_;
};
