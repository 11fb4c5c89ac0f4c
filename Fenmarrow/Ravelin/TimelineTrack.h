// CTimelineTrack: one track of a timeline: its clips, always sorted by the begin of their bounds
// (a clip whose begin equals others' goes before them), its type, height, title, property page,
// parent timeline and keyed data.
//
// Threads: the editing program's user-interface thread only (apartment model); no locks.
// Ownership: each clip holds a counted reference to its source; the track holds one to its parent
// timeline (the owner ends that cycle with ITimeline::Clear).
#pragma once

#include "DispatchCall.h"
#include "KeyedData.h"
#include "Section.h"

#include "core/ComObject.h"

#include <string>
#include <vector>

class CTimelineTrack final : public core::ComObject<com::DispatchImpl<CTimelineTrack, ITimelineTrack>> {
public:
    static std::span<const com::DispatchEntry<CTimelineTrack>> DispatchTable();
    RAVELIN_DISPATCH_HANDLER
    HRESULT TitleProperty(WORD flags, DISPPARAMS& params, VARIANT* result);

    // IAbstractData
    STDMETHODIMP SetData(GUID guidType, BYTE* pData, long nByteCount) override;
    STDMETHODIMP GetData(GUID guidType, BYTE* pData, long nByteCount) override;
    // ITimelineTrack
    STDMETHODIMP AddClip(LONGLONG nPosition, ITimelineSource* pClip, ULONGLONG* pnClipHandle) override;
    STDMETHODIMP RemoveClip(ULONGLONG nClipHandle) override;
    STDMETHODIMP GetClipCount(long* pnClipCount) override;
    STDMETHODIMP GetFirstHandle(ULONGLONG* pnClipHandle) override;
    STDMETHODIMP GetNextHandle(ULONGLONG* pnClipHandle) override;
    STDMETHODIMP GetClipBounds(ULONGLONG nClipHandle, LONGLONG* pnBegin, LONGLONG* pnEnd) override;
    STDMETHODIMP SetClipBounds(ULONGLONG nClipHandle, LONGLONG nBegin, LONGLONG nEnd) override;
    STDMETHODIMP GetClipCrop(ULONGLONG nClipHandle, LONGLONG* pnBegin, LONGLONG* pnEnd) override;
    STDMETHODIMP SetClipCrop(ULONGLONG nClipHandle, LONGLONG nBegin, LONGLONG nEnd) override;
    STDMETHODIMP GetClipSource(ULONGLONG nClipHandle, ITimelineSource** ppSource) override;
    STDMETHODIMP SetTrackType(GUID guidType) override;
    STDMETHODIMP GetTrackType(GUID* pguidType) override;
    STDMETHODIMP SetHeight(long nHeight) override;
    STDMETHODIMP GetHeight(long* pnHeight) override;
    STDMETHODIMP MoveClip(ITimelineTrack* pSourceTrack, LONGLONG nTimeDelta, ULONGLONG nClipHandle) override;
    STDMETHODIMP IsClipInTrack(ULONGLONG nClipHandle, VARIANT_BOOL* pvbClipFound) override;
    STDMETHODIMP CheckMove(ITimelineTrack* pSourceTrack, ULONGLONG nClipHandle, LONGLONG nBegin,
                           LONGLONG nEnd, LONGLONG* pnTimeDelta, long* pnTrackDelta) override;
    STDMETHODIMP get_Title(BSTR* pVal) override;
    STDMETHODIMP put_Title(BSTR newVal) override;
    STDMETHODIMP SetPropertyPage(GUID clsidPropertyPage) override;
    STDMETHODIMP GetPropertyPage(GUID* pclsidPropertyPage) override;
    STDMETHODIMP SetParent(IUnknown* pParent) override;
    STDMETHODIMP GetParent(IUnknown** ppParent) override;
    STDMETHODIMP Duplicate(ITimelineTrack** ppDuplicateTrack) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    void OnFinalRelease() override;

private:
    struct Clip {
        CSection bounds;
        CSection crop;
        ComPtr<ITimelineSource> source;
        ULONGLONG handle = 0;
    };
    // A clip at `position` over the whole source; a source without a duration (or whose
    // duration cannot be read) gets the 5-second placeholder and crop [0, 0).
    static Clip MakeClip(LONGLONG position, ITimelineSource* source, ULONGLONG handle);
    void Insert(Clip clip);
    std::vector<Clip>::iterator Find(ULONGLONG handle);
    HRESULT ReadSection(ULONGLONG handle, CSection Clip::*which, LONGLONG* begin, LONGLONG* end);

    std::vector<Clip> clips_;
    long height_ = 100;
    GUID type_{};
    GUID page_{};
    std::string title_; // UTF-8
    ComPtr<ITimeline> parent_;
    ravelin::CKeyedData data_;
};
