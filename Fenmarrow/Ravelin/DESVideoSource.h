// CDESVideoSource: a clip source bound to a media file, whose length, stream kinds and film-strip
// frames come from the editing services' media detector (opened when first needed, kept open).
//
// Threads: user-interface thread only (apartment model).
#pragma once

#include "DispatchCall.h"
#include "KeyedData.h"
#include "PictureCache.h"

#include "core/ComObject.h"
#include "editing/MediaDet.h"

#include <string>

class CDESVideoSource;
using CDESVideoSourceDispatch = com::DispatchImpl<CDESVideoSource, ITimelineSource>;

class CDESVideoSource final : public core::ComObject<CDESVideoSourceDispatch, IDESVideoSource> {
    using SourceDispatch = CDESVideoSourceDispatch;

public:
    static std::span<const com::DispatchEntry<CDESVideoSource>> DispatchTable();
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

    // Stores the name; a detector opened for another name is dropped.
    STDMETHODIMP OpenFile(BSTR bstrFilename) override;
    STDMETHODIMP GetStreamTypes(ULONG* pnStreamTypes) override;
    STDMETHODIMP SetStreamLength(double fStreamLength) override;

    bool DetectorOpen() const { return bool(detector_); }
    const ravelin::CPictureCache& Cache() const { return cache_; }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    HRESULT OpenDetector();
    // The frame shown at `time` as a width x height picture (null when it cannot be had).
    QImage Frame(LONGLONG time, int width, int height);

    long videoWidth_ = 0;
    long videoHeight_ = 0;
    long videoStream_ = -1;
    double length_ = -1.0;
    ComPtr<IMediaDet> detector_;
    std::string file_;
    bool hasAudio_ = false;
    ravelin::CPictureCache cache_;
    ravelin::CKeyedData data_;
};
