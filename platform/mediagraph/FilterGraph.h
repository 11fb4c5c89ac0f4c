// CFilterGraph: the graph manager (CLSID_FilterGraph). Holds the filters, connects them (direct
// and intelligent), runs and stops them in order, collects their events and passes seeking, the
// video window and the basic video to the renderers.
//
// Threads: building, control and seeking calls come from the application's thread (the UI
// thread of a program, a test); Notify (IMediaEventSink) comes from the filters' streaming
// threads; GetEvent may be called from any thread.
// Locks: graphLock_ (recursive) guards the filter list, the state and the clock, and is held
// across the filters' state changes. Notify never takes it (only the event queue's lock), so a
// streaming thread that reports an event while Stop joins it cannot deadlock.
// Order of state changes: renderers first, then upstream (Pause, Run and Stop alike), so a
// downstream filter is ready before data arrives and lets go of blocked upstream threads first
// when stopping. Stop returns after every filter's Stop, i.e. after every streaming thread has
// ended and every sink has closed its file.
// Ownership: the graph holds a reference on each filter; filters hold no reference on the graph.
// The graph disconnects and releases all filters when it goes.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/EventQueue.h"
#include "mediagraph/GraphInterfaces.h"
#include "mediagraph/GraphVideo.h"
#include "mediagraph/Uuids.h"

#include <mutex>
#include <string>
#include <vector>

namespace mg {

class CFilterGraph : public core::ComObject<IGraphBuilder, IMediaControl, IMediaEventEx, IMediaSeeking, IMediaEventSink, IMediaFilter> {
public:
    CFilterGraph();

    // IFilterGraph
    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    STDMETHODIMP RemoveFilter(IBaseFilter* filter) override;
    STDMETHODIMP EnumFilters(IEnumFilters** out) override;
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
    STDMETHODIMP ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP Reconnect(IPin* pin) override;
    STDMETHODIMP Disconnect(IPin* pin) override;
    STDMETHODIMP SetDefaultSyncSource() override;
    // IGraphBuilder
    STDMETHODIMP Connect(IPin* out, IPin* in) override;
    STDMETHODIMP Render(IPin* out) override;
    STDMETHODIMP RenderFile(LPCWSTR file, LPCWSTR playList) override;
    STDMETHODIMP AddSourceFilter(LPCWSTR file, LPCWSTR filterName, IBaseFilter** filter) override;
    STDMETHODIMP SetLogFile(DWORD_PTR) override { return S_OK; }
    STDMETHODIMP Abort() override { return S_OK; }
    STDMETHODIMP ShouldOperationContinue() override { return S_OK; }
    // IMediaControl
    STDMETHODIMP Run() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP GetState(LONG msTimeout, OAFilterState* state) override;
    STDMETHODIMP RenderFile(BSTR fileName) override;
    STDMETHODIMP AddSourceFilter(BSTR fileName, IUnknown** filter) override;
    STDMETHODIMP StopWhenReady() override;
    // IMediaEvent(Ex)
    STDMETHODIMP GetEventHandle(OAEVENT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long msTimeout) override;
    STDMETHODIMP WaitForCompletion(long msTimeout, long* code) override;
    STDMETHODIMP CancelDefaultHandling(long) override { return S_OK; }
    STDMETHODIMP RestoreDefaultHandling(long) override { return S_OK; }
    STDMETHODIMP FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) override;
    STDMETHODIMP SetNotifyWindow(OAHWND hwnd, long message, LONG_PTR instance) override;
    STDMETHODIMP SetNotifyFlags(long flags) override;
    STDMETHODIMP GetNotifyFlags(long* flags) override;
    // IMediaFilter (Stop and Pause are shared with IMediaControl)
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD msTimeout, FILTER_STATE* state) override;
    // Null: no clock, the filters run as fast as they can. Without a call the graph takes, at its
    // first run, the clock of a renderer that offers one (the audio renderer), else the system clock.
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
    // IMediaEventSink
    STDMETHODIMP Notify(long code, LONG_PTR param1, LONG_PTR param2) override;
    // IMediaSeeking: asked of every renderer, which pass it upstream. Setting the current position
    // of a running or paused graph stops it, seeks and brings it back to the state it had.
    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    // Deepest chain of inserted filters intelligent connect tries.
    static constexpr int kMaxConnectDepth = 5;
    // How long a seek of a running graph waits for the renderers to cue before running again.
    static constexpr long kCueWaitMs = 2000;

protected:
    ~CFilterGraph() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    struct Entry {
        ComPtr<IBaseFilter> filter;
        std::u16string name;
    };

    bool InGraph(IBaseFilter* f);
    bool NameInUse(const std::u16string& name);
    // Filters ordered renderers first, each before the filters upstream of it.
    std::vector<ComPtr<IBaseFilter>> DownstreamFirst();
    std::vector<ComPtr<IMediaSeeking>> RendererSeeking();
    bool IsRenderer(IBaseFilter* f, bool requireConnectedInput);
    HRESULT PauseLocked();
    HRESULT RunLocked(REFERENCE_TIME tStart, bool haveStart);
    HRESULT StopLocked();
    HRESULT SetSyncSourceLocked(IReferenceClock* clock);
    // A connected renderer's own clock, else the system clock.
    ComPtr<IReferenceClock> DefaultClock();
    HRESULT ConnectVia(IPin* out, IPin* in, int depth, std::vector<CLSID>& chain);
    HRESULT RenderVia(IPin* out, int depth, std::vector<CLSID>& chain);

    std::recursive_mutex graphLock_;
    std::vector<Entry> filters_; // in the order added
    FILTER_STATE state_ = State_Stopped;
    ComPtr<IReferenceClock> clock_;
    bool clockChosen_ = false; // SetSyncSource was called (null included)
    // The start time of the last run and the clock time it was paused at (resuming keeps the
    // stream time); resumable_ once it has run since the last stop.
    REFERENCE_TIME runStart_ = 0, pausedAt_ = 0;
    bool resumable_ = false;
    CEventQueue events_;
    long notifyFlags_ = 0;
    GUID timeFormat_ = TIME_FORMAT_MEDIA_TIME;
    // IVideoWindow and IBasicVideo2 of the graph, passed to its video renderer.
    CGraphVideo video_{this};
};

// Creates a graph manager answering riid (CLSID_FilterGraph's creator).
HRESULT CreateFilterGraph(REFIID riid, void** ppv);
// Puts CLSID_FilterGraph, CLSID_SystemDeviceEnum and CLSID_SystemClock into the COM class table
// (idempotent; also done when the library loads).
void RegisterMediaGraphClasses();

} // namespace mg
