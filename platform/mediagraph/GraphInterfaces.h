// The graph manager's interfaces (building, control, events, seeking, video), with the
// platform's names, identifiers and method semantics. The automation-based ones (IMediaControl,
// IMediaEvent, IBasicVideo, IVideoWindow) derive from IUnknown here: nothing calls them through
// automation.
#pragma once

#include "core/Automation.h"
#include "mediagraph/FilterInterfaces.h"

struct IEnumFilters : IUnknown {
    static constexpr IID kIID = MakeGuid("56A86893-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(Next)(ULONG count, IBaseFilter** filters, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumFilters** out) PURE;
};
SUITE_DEFINE_IID(IEnumFilters);

struct IFilterGraph : IUnknown {
    static constexpr IID kIID = MakeGuid("56A8689F-0AD4-11CE-B03A-0020AF0BA770");
    // Null or empty name: the graph makes one. A name in use gets " 0001", " 0002" ... and
    // VFW_S_DUPLICATE_NAME.
    STDMETHOD(AddFilter)(IBaseFilter* filter, LPCWSTR name) PURE;
    STDMETHOD(RemoveFilter)(IBaseFilter* filter) PURE;
    // Newest filter first.
    STDMETHOD(EnumFilters)(IEnumFilters** out) PURE;
    STDMETHOD(FindFilterByName)(LPCWSTR name, IBaseFilter** filter) PURE;
    // No intermediate filters; mt may be null.
    STDMETHOD(ConnectDirect)(IPin* out, IPin* in, const AM_MEDIA_TYPE* mt) PURE;
    STDMETHOD(Reconnect)(IPin* pin) PURE;
    STDMETHOD(Disconnect)(IPin* pin) PURE;
    STDMETHOD(SetDefaultSyncSource)() PURE;
};
SUITE_DEFINE_IID(IFilterGraph);

struct IGraphBuilder : IFilterGraph {
    static constexpr IID kIID = MakeGuid("56A868A9-0AD4-11CE-B03A-0020AF0BA770");
    // Direct first, then through registered filters (intelligent connect).
    STDMETHOD(Connect)(IPin* out, IPin* in) PURE;
    // Builds the chain from an output pin to renderers.
    STDMETHOD(Render)(IPin* out) PURE;
    STDMETHOD(RenderFile)(LPCWSTR file, LPCWSTR playList) PURE;
    STDMETHOD(AddSourceFilter)(LPCWSTR file, LPCWSTR filterName, IBaseFilter** filter) PURE;
    STDMETHOD(SetLogFile)(DWORD_PTR file) PURE;
    STDMETHOD(Abort)() PURE;
    STDMETHOD(ShouldOperationContinue)() PURE;
};
SUITE_DEFINE_IID(IGraphBuilder);

using OAFilterState = long;
using OAEVENT = LONG_PTR;
using OAHWND = LONG_PTR;
using REFTIME = double; // seconds

struct IMediaControl : IUnknown {
    static constexpr IID kIID = MakeGuid("56A868B1-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(Run)() PURE;
    STDMETHOD(Pause)() PURE;
    // Returns after every streaming thread has ended and every sink has closed its file.
    STDMETHOD(Stop)() PURE;
    // VFW_S_STATE_INTERMEDIATE when a transition did not finish within msTimeout.
    STDMETHOD(GetState)(LONG msTimeout, OAFilterState* state) PURE;
    STDMETHOD(RenderFile)(BSTR fileName) PURE;
    STDMETHOD(AddSourceFilter)(BSTR fileName, IUnknown** filter) PURE;
    STDMETHOD(StopWhenReady)() PURE;
};
SUITE_DEFINE_IID(IMediaControl);

struct IMediaEvent : IUnknown {
    static constexpr IID kIID = MakeGuid("56A868B6-0AD4-11CE-B03A-0020AF0BA770");
    // A handle that is never signalled here (E_NOTIMPL); poll GetEvent or use SetNotifyWindow.
    STDMETHOD(GetEventHandle)(OAEVENT* handle) PURE;
    // Waits up to msTimeout (-1: forever); E_ABORT when no event came.
    STDMETHOD(GetEvent)(long* code, LONG_PTR* param1, LONG_PTR* param2, long msTimeout) PURE;
    // Waits for EC_COMPLETE, EC_ERRORABORT or EC_USERABORT; E_ABORT on timeout.
    STDMETHOD(WaitForCompletion)(long msTimeout, long* code) PURE;
    STDMETHOD(CancelDefaultHandling)(long code) PURE;
    STDMETHOD(RestoreDefaultHandling)(long code) PURE;
    STDMETHOD(FreeEventParams)(long code, LONG_PTR param1, LONG_PTR param2) PURE;
};
SUITE_DEFINE_IID(IMediaEvent);

struct IMediaEventEx : IMediaEvent {
    static constexpr IID kIID = MakeGuid("56A868C0-0AD4-11CE-B03A-0020AF0BA770");
    // Posts `message` (wParam 0, lParam instance) to the window (an HWND of the message layer,
    // cast to OAHWND) whenever an event is queued; 0 stops the notifications.
    STDMETHOD(SetNotifyWindow)(OAHWND hwnd, long message, LONG_PTR instance) PURE;
    STDMETHOD(SetNotifyFlags)(long flags) PURE;
    STDMETHOD(GetNotifyFlags)(long* flags) PURE;
};
SUITE_DEFINE_IID(IMediaEventEx);

constexpr DWORD AM_SEEKING_CanSeekAbsolute = 0x1;
constexpr DWORD AM_SEEKING_CanSeekForwards = 0x2;
constexpr DWORD AM_SEEKING_CanSeekBackwards = 0x4;
constexpr DWORD AM_SEEKING_CanGetCurrentPos = 0x8;
constexpr DWORD AM_SEEKING_CanGetStopPos = 0x10;
constexpr DWORD AM_SEEKING_CanGetDuration = 0x20;
constexpr DWORD AM_SEEKING_CanPlayBackwards = 0x40;
constexpr DWORD AM_SEEKING_CanDoSegments = 0x80;
constexpr DWORD AM_SEEKING_Source = 0x100;

constexpr DWORD AM_SEEKING_NoPositioning = 0x0;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;
constexpr DWORD AM_SEEKING_RelativePositioning = 0x2;
constexpr DWORD AM_SEEKING_IncrementalPositioning = 0x3;
constexpr DWORD AM_SEEKING_PositioningBitsMask = 0x3;
constexpr DWORD AM_SEEKING_SeekToKeyFrame = 0x4;
constexpr DWORD AM_SEEKING_ReturnTime = 0x8;
constexpr DWORD AM_SEEKING_Segment = 0x10;
constexpr DWORD AM_SEEKING_NoFlush = 0x20;

// Positions in the current time format (TIME_FORMAT_MEDIA_TIME: 100 ns units).
struct IMediaSeeking : IUnknown {
    static constexpr IID kIID = MakeGuid("36B73880-C2C8-11CF-8B46-00805F6CEF60");
    STDMETHOD(GetCapabilities)(DWORD* caps) PURE;
    STDMETHOD(CheckCapabilities)(DWORD* caps) PURE;
    STDMETHOD(IsFormatSupported)(const GUID* format) PURE;
    STDMETHOD(QueryPreferredFormat)(GUID* format) PURE;
    STDMETHOD(GetTimeFormat)(GUID* format) PURE;
    STDMETHOD(IsUsingTimeFormat)(const GUID* format) PURE;
    STDMETHOD(SetTimeFormat)(const GUID* format) PURE;
    STDMETHOD(GetDuration)(LONGLONG* duration) PURE;
    STDMETHOD(GetStopPosition)(LONGLONG* stop) PURE;
    STDMETHOD(GetCurrentPosition)(LONGLONG* current) PURE;
    STDMETHOD(ConvertTimeFormat)(LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) PURE;
    STDMETHOD(SetPositions)(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) PURE;
    STDMETHOD(GetPositions)(LONGLONG* current, LONGLONG* stop) PURE;
    STDMETHOD(GetAvailable)(LONGLONG* earliest, LONGLONG* latest) PURE;
    STDMETHOD(SetRate)(double rate) PURE;
    STDMETHOD(GetRate)(double* rate) PURE;
    STDMETHOD(GetPreroll)(LONGLONG* preroll) PURE;
};
SUITE_DEFINE_IID(IMediaSeeking);

struct IBasicVideo : IUnknown {
    static constexpr IID kIID = MakeGuid("56A868B5-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(get_AvgTimePerFrame)(REFTIME* seconds) PURE;
    STDMETHOD(get_BitRate)(long* bitRate) PURE;
    STDMETHOD(get_SourceWidth)(long* width) PURE;
    STDMETHOD(get_SourceHeight)(long* height) PURE;
    STDMETHOD(GetVideoSize)(long* width, long* height) PURE;
    STDMETHOD(SetDestinationPosition)(long left, long top, long width, long height) PURE;
    STDMETHOD(GetDestinationPosition)(long* left, long* top, long* width, long* height) PURE;
    // The last frame as a packed bitmap (BITMAPINFOHEADER then pixels); with image null, *size
    // receives the bytes needed.
    STDMETHOD(GetCurrentImage)(long* size, long* image) PURE;
};
SUITE_DEFINE_IID(IBasicVideo);

struct IBasicVideo2 : IBasicVideo {
    static constexpr IID kIID = MakeGuid("329BB360-F6EA-11D1-9038-00A0C9697298");
    // The picture's display aspect ratio as x : y.
    STDMETHOD(GetPreferredAspectRatio)(long* x, long* y) PURE;
};
SUITE_DEFINE_IID(IBasicVideo2);

// The "window" of a video renderer is a host video surface (mediagraph/VideoSurface.h) registered
// for the owner handle: put_Owner binds the renderer to the surface registered for that handle.
struct IVideoWindow : IUnknown {
    static constexpr IID kIID = MakeGuid("56A868B4-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(put_Owner)(OAHWND owner) PURE;
    STDMETHOD(get_Owner)(OAHWND* owner) PURE;
    STDMETHOD(put_WindowStyle)(long style) PURE;
    STDMETHOD(put_Visible)(long visible) PURE; // OATRUE (-1) or OAFALSE (0)
    STDMETHOD(get_Visible)(long* visible) PURE;
    STDMETHOD(put_AutoShow)(long autoShow) PURE;
    STDMETHOD(SetWindowPosition)(long left, long top, long width, long height) PURE;
    STDMETHOD(GetWindowPosition)(long* left, long* top, long* width, long* height) PURE;
    STDMETHOD(put_MessageDrain)(OAHWND drain) PURE;
    STDMETHOD(put_FullScreenMode)(long fullScreen) PURE;
};
SUITE_DEFINE_IID(IVideoWindow);
constexpr long OATRUE = -1;
constexpr long OAFALSE = 0;
