// CTimeline: tracks, sinks, the change protocol and copies.
#include "Timeline.h"

#include "ServerClasses.h"

#include <algorithm>

std::span<const com::DispatchEntry<CTimeline>> CTimeline::DispatchTable() {
    using T = CTimeline;
    using I = ITimeline;
    static const com::DispatchEntry<T> kTable[] = {
        {u"AddTrack", 1, &T::Dispatch<&I::AddTrack>},
        {u"RemoveTrack", 2, &T::Dispatch<&I::RemoveTrack>},
        {u"GetTrackCount", 3, &T::Dispatch<&I::GetTrackCount>},
        {u"GetTrack", 4, &T::Dispatch<&I::GetTrack>},
        {u"FindClip", 5, &T::Dispatch<&I::FindClip>},
        {u"AddNotifySink", 6, &T::Dispatch<&I::AddNotifySink>},
        {u"RemoveNotifySink", 7, &T::Dispatch<&I::RemoveNotifySink>},
        {u"SendCoreNotification", 8, &T::Dispatch<&I::SendCoreNotification>},
        {u"InitChange", 9, &T::Dispatch<&I::InitChange>},
        {u"CommitChange", 10, &T::Dispatch<&I::CommitChange>},
        {u"RollbackChange", 11, &T::Dispatch<&I::RollbackChange>},
        {u"Clear", 12, &T::Dispatch<&I::Clear>},
        {u"CopyTo", 13, &T::Dispatch<&I::CopyTo>},
    };
    return kTable;
}

void CTimeline::OnFinalRelease() {
    DropSnapshot();
    Clear();
}

HRESULT CTimeline::AddTrack(long niInsertBefore, ITimelineTrack* pTrack) {
    if (!pTrack)
        return E_POINTER;
    ComPtr<ITimelineTrack> track(pTrack);
    if (niInsertBefore >= 0 && std::size_t(niInsertBefore) < tracks_.size())
        tracks_.insert(tracks_.begin() + niInsertBefore, track);
    else
        tracks_.push_back(track);
    track->SetParent(GetUnknown());
    return S_OK;
}

HRESULT CTimeline::RemoveTrack(long niTrack) {
    if (niTrack < 0 || std::size_t(niTrack) >= tracks_.size())
        return E_INVALIDARG;
    ComPtr<ITimelineTrack> gone = std::move(tracks_[std::size_t(niTrack)]);
    tracks_.erase(tracks_.begin() + niTrack);
    return S_OK;
}

HRESULT CTimeline::GetTrackCount(long* pnTrackCount) {
    if (!pnTrackCount)
        return E_POINTER;
    *pnTrackCount = long(tracks_.size());
    return S_OK;
}

HRESULT CTimeline::GetTrack(long niTrack, ITimelineTrack** pTrack) {
    if (!pTrack)
        return E_POINTER;
    *pTrack = nullptr;
    if (niTrack < 0 || std::size_t(niTrack) >= tracks_.size())
        return E_INVALIDARG;
    *pTrack = ComPtr<ITimelineTrack>(tracks_[std::size_t(niTrack)]).Detach();
    return S_OK;
}

HRESULT CTimeline::FindClip(ULONGLONG nClipHandle, long* pniTrack) {
    if (!pniTrack)
        return E_POINTER;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        VARIANT_BOOL found = VARIANT_FALSE;
        if (SUCCEEDED(tracks_[i]->IsClipInTrack(nClipHandle, &found)) && found == VARIANT_TRUE) {
            *pniTrack = long(i);
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CTimeline::AddNotifySink(ICoreNotifySink* pNotifySink) {
    if (!pNotifySink)
        return E_POINTER;
    if (std::find(sinks_.begin(), sinks_.end(), pNotifySink) == sinks_.end())
        sinks_.push_back(pNotifySink);
    return S_OK;
}

HRESULT CTimeline::RemoveNotifySink(ICoreNotifySink* pNotifySink) {
    auto it = std::find(sinks_.begin(), sinks_.end(), pNotifySink);
    if (it == sinks_.end())
        return E_INVALIDARG;
    sinks_.erase(it);
    return S_OK;
}

HRESULT CTimeline::SendCoreNotification(long nMessageId, IUnknown* punk) {
    ComPtr<ITimeline> self(static_cast<ITimeline*>(this)); // a sink may drop the last other reference
    const std::vector<ICoreNotifySink*> registered = sinks_;
    for (ICoreNotifySink* sink : registered)
        if (std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end())
            sink->FireCoreNotification(nMessageId, punk);
    return S_OK;
}

HRESULT CTimeline::InitChange(VARIANT_BOOL vbStoreUndo, BSTR) {
    if (changeOpen_)
        return E_FAIL;
    if (vbStoreUndo == VARIANT_TRUE)
        SendCoreNotification(CORENOTIFY_STORE_UNDO, GetUnknown());
    if (changeOpen_) // a sink opened a change meanwhile
        return E_FAIL;
    ComPtr<ITimeline> snapshot;
    HRESULT hr = ravelin::CreateServerObject(CLSID_Timeline, snapshot);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = CopyTo(snapshot.Get()))) {
        snapshot->Clear();
        return hr;
    }
    snapshot_ = std::move(snapshot);
    changeOpen_ = true;
    return S_OK;
}

HRESULT CTimeline::CommitChange() {
    if (!changeOpen_)
        return E_FAIL;
    changeOpen_ = false;
    SendCoreNotification(CORENOTIFY_CHANGED, GetUnknown());
    DropSnapshot();
    return S_OK;
}

HRESULT CTimeline::RollbackChange() {
    if (!changeOpen_)
        return E_FAIL;
    HRESULT hr = snapshot_->CopyTo(static_cast<ITimeline*>(this));
    if (FAILED(hr))
        return hr; // the change stays open with its snapshot: the caller may try again or commit
    changeOpen_ = false;
    DropSnapshot();
    // Every track and clip handle is new: whoever keeps handles must learn of it.
    SendCoreNotification(CORENOTIFY_TRACKS_RELOADED, GetUnknown());
    return S_OK;
}

void CTimeline::DropSnapshot() {
    if (ComPtr<ITimeline> snapshot = std::move(snapshot_))
        snapshot->Clear();
}

HRESULT CTimeline::Clear() {
    while (!tracks_.empty()) {
        ComPtr<ITimelineTrack> gone = std::move(tracks_.back());
        tracks_.pop_back();
    }
    return S_OK;
}

HRESULT CTimeline::CopyTo(ITimeline* pDestTimeline) {
    if (!pDestTimeline)
        return E_POINTER;
    ComPtr<IUnknown> destIdentity;
    pDestTimeline->QueryInterface(IID_IUnknown, destIdentity.GetVoidAddress());
    if (destIdentity.Get() == GetUnknown())
        return E_INVALIDARG; // a timeline cannot be cleared into itself
    // Duplicates are made first, so a failure leaves the destination as it was.
    std::vector<ComPtr<ITimelineTrack>> copies;
    for (const auto& track : tracks_) {
        ComPtr<ITimelineTrack> copy;
        if (HRESULT hr = track->Duplicate(copy.GetAddressOf()); FAILED(hr))
            return hr;
        copies.push_back(std::move(copy));
    }
    pDestTimeline->Clear();
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        pDestTimeline->AddTrack(0, it->Get());
    return S_OK;
}
