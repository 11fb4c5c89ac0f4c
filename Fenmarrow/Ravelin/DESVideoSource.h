// CDESVideoSource: a clip source bound to a media file, whose length, stream kinds and film-strip
// frames come from the editing services' media detector (opened when first needed, kept open).
//
// Threads: user-interface thread only (apartment model).
#pragma once

#include "ClipSource.h"

#include "editing/MediaDet.h"

class CDESVideoSource final : public ravelin::CClipSource<CDESVideoSource, IDESVideoSource> {
public:
    STDMETHODIMP GetBitmap(LONGLONG nBegin, LONGLONG nEnd, long nWidth, long nHeight, VARIANT_BOOL vbSelected,
                           long nOverlap, IPicture** ppPicture) override;
    STDMETHODIMP GetDuration(LONGLONG* pnDuration) override;
    STDMETHODIMP Duplicate(ITimelineSource** ppDuplicateSource) override;
    STDMETHODIMP SupportsTransitions(VARIANT_BOOL* pbSupportsTransitions) override;

    // Stores the name; a detector opened for another name is dropped.
    STDMETHODIMP OpenFile(BSTR bstrFilename) override;
    STDMETHODIMP GetStreamTypes(ULONG* pnStreamTypes) override;
    STDMETHODIMP SetStreamLength(double fStreamLength) override;

private:
    HRESULT OpenDetector();
    // The frame shown at `time` as a width x height picture (null when it cannot be had).
    QImage Frame(LONGLONG time, int width, int height);

    long videoWidth_ = 0;
    long videoHeight_ = 0;
    long videoStream_ = -1;
    double length_ = -1.0;
    ComPtr<IMediaDet> detector_;
    bool hasAudio_ = false;
};
