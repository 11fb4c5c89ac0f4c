// CTimeline: the ordered tracks of a project, its notification sinks and the change protocol
// (InitChange ... CommitChange or RollbackChange) with a full snapshot for rollback.
//
// Threads: the editing program's user-interface thread only (apartment model); no locks.
// Notifications are synchronous; a sink may add or remove sinks (itself included) while one is
// being sent: sinks registered when the sending started are called in order, except those
// removed meanwhile. Sinks are held without a reference and remove themselves before release.
#pragma once

#include "DispatchCall.h"

#include "core/ComObject.h"

#include <vector>

class CTimeline final : public core::ComObject<com::DispatchImpl<CTimeline, ITimeline>> {
public:
    static std::span<const com::DispatchEntry<CTimeline>> DispatchTable();
    RAVELIN_DISPATCH_HANDLER

    STDMETHODIMP AddTrack(long niInsertBefore, ITimelineTrack* pTrack) override;
    STDMETHODIMP RemoveTrack(long niTrack) override;
    STDMETHODIMP GetTrackCount(long* pnTrackCount) override;
    STDMETHODIMP GetTrack(long niTrack, ITimelineTrack** pTrack) override;
    STDMETHODIMP FindClip(ULONGLONG nClipHandle, long* pniTrack) override;
    STDMETHODIMP AddNotifySink(ICoreNotifySink* pNotifySink) override;
    STDMETHODIMP RemoveNotifySink(ICoreNotifySink* pNotifySink) override;
    STDMETHODIMP SendCoreNotification(long nMessageId, IUnknown* punk) override;
    STDMETHODIMP InitChange(VARIANT_BOOL vbStoreUndo, BSTR bstrOperation) override;
    STDMETHODIMP CommitChange() override;
    STDMETHODIMP RollbackChange() override;
    STDMETHODIMP Clear() override;
    STDMETHODIMP CopyTo(ITimeline* pDestTimeline) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override { return QueryDispatch(riid, ppv); }
    void OnFinalRelease() override;

private:
    // Ends the change: the snapshot's tracks are cleared (they hold it as their parent) and it is
    // released.
    void DropSnapshot();

    std::vector<ComPtr<ITimelineTrack>> tracks_;
    std::vector<ICoreNotifySink*> sinks_;
    bool changeOpen_ = false;
    ComPtr<ITimeline> snapshot_;
};
