// CDESMapper: maps a timeline onto an editing-services timeline (groups, composites, tracks,
// sources, effects, transitions), plays it through the render engine into a video surface or
// writes it through one of the nine format handlers, and applies gain changes while playing.
//
// Threads: the editing program's user-interface thread only; the graph runs on its own threads
// and is observed by polling (GetPlayPosition, GetExportProgress). No locks.
#pragma once

#include "DispatchCall.h"

#include "core/ComObject.h"
#include "editing/RenderEngine.h"
#include "handlers/TargetHandlerList.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDESMapper final
    : public core::ComObject<com::DispatchImpl<CDESMapper, IDESMapper>, ICoreNotifySink, IDESMapperTimeline> {
public:
    CDESMapper();

    static std::span<const com::DispatchEntry<CDESMapper>> DispatchTable();
    RAVELIN_DISPATCH_HANDLER
    RAVELIN_SHARED_DISPATCH(DispatchImpl)

    STDMETHODIMP BuildTimeline(ITimeline* pTimeline, short nVideoWidth, short nVideoHeight,
                               short nFramesPerSec, long nSamplesPerSec, short nChannelCount,
                               short nBitsPerSample, VARIANT_BOOL vbPreview) override;
    // lptrOwner names a registered video surface (a pointer-sized handle).
    STDMETHODIMP Play(LONG_PTR lptrOwner, LONGLONG nBegin, LONGLONG nEnd, RECT rcWindow) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP IsPlaying(VARIANT_BOOL* pbvPlaying) override;
    STDMETHODIMP GetPlayPosition(VARIANT_BOOL vbFromZero, LONGLONG* pnPosition) override;
    STDMETHODIMP MoveVideoWindow(RECT rcWindow) override;
    STDMETHODIMP StartExport(BSTR bstrOutputFilename, long niTargetHandler, long niProfile) override;
    STDMETHODIMP GetExportProgress(float* pfProgress, VARIANT_BOOL* pvbFinished) override;
    STDMETHODIMP CancelExport() override;
    STDMETHODIMP GetFormatCount(long* pnFormatCount) override;
    STDMETHODIMP GetFormatInfo(long niFormat, BSTR* pbstrDescription, BSTR* pbstrExtension,
                               long* pnProfileCount) override;
    STDMETHODIMP GetProfileName(long niFormat, long niProfile, BSTR* pbstrName) override;

    STDMETHODIMP FireCoreNotification(long nMessageId, IUnknown* punk) override;

    STDMETHODIMP GetEditingTimeline(IUnknown** ppTimeline) override;

    // Full path of the base source beside this library.
    static std::string BaseSourcePath();

protected:
    void OnFinalRelease() override;

private:
    struct PendingEffect {
        ComPtr<IUnknown> effect;
        long genId = 0;
    };

    // Building.
    void AddTrackEffects(IAMTimelineObj* composite, ITimelineTrack* track);
    void MapAudioClips(IAMTimelineObj* composite, ITimelineTrack* track);
    void MapVideoClips(IAMTimelineObj* video, IAMTimelineObj* audio, ITimelineTrack* track);
    void AddTransition(IAMTimelineObj* videoTrack, ITimelineSource* earlier, LONGLONG start, LONGLONG stop);
    ComPtr<IAMTimelineObj> NewNode(TIMELINE_MAJOR_TYPE type);

    // Playing and exporting.
    // The render engine over the range, its graph (with the default renderers when asked) and the
    // filters bound; on failure nothing is held.
    HRESULT CreateEngine(LONGLONG begin, LONGLONG end, bool renderOutputs);
    void BindFilters();
    // Releases graph and engine and clears the tracks' level sources; with discardOutput the
    // files a running export wrote are deleted.
    void ReleaseGraph(bool discardOutput = false);
    LONGLONG ProjectEnd() const;

    ComPtr<ITimeline> timeline_;
    ComPtr<IAMTimeline> desTimeline_;
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IRenderEngine> engine_;
    std::vector<PendingEffect> pending_;
    // Counted references to the track filters whose pointers the tracks hold as level sources.
    std::vector<ComPtr<IUnknown>> levelSources_;
    LONGLONG playStart_ = 0;
    LONGLONG projectEnd_ = 0;
    std::unique_ptr<TargetHandlerList> handlers_;
    CTargetHandler* selected_ = nullptr;
    bool exporting_ = false;
    std::string exportPath_;
};
