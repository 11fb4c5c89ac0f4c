// The interfaces between filters, pins, allocators and samples, with the platform's names,
// identifiers and method semantics. Strings are UTF-16; strings handed out (QueryId,
// QueryVendorInfo, GetCurFile) are CoTaskMemAlloc'd and freed by the caller with CoTaskMemFree.
#pragma once

#include "com/Persist.h"
#include "mediagraph/Errors.h"
#include "mediagraph/FormatBlocks.h"

using DWORD_PTR = std::uintptr_t; // also in the platform headers; the same type

struct IBaseFilter;
struct IFilterGraph;
struct IPin;
struct IEnumMediaTypes;

enum FILTER_STATE : DWORD { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION : DWORD { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

constexpr int MAX_PIN_NAME = 128;
constexpr int MAX_FILTER_NAME = 128;

struct PIN_INFO {
    IBaseFilter* pFilter; // AddRef'd; the caller releases it
    PIN_DIRECTION dir;
    WCHAR achName[MAX_PIN_NAME];
};

struct FILTER_INFO {
    WCHAR achName[MAX_FILTER_NAME];
    IFilterGraph* pGraph; // AddRef'd when not null; the caller releases it
};

struct ALLOCATOR_PROPERTIES {
    long cBuffers;
    long cbBuffer;
    long cbAlign;
    long cbPrefix;
};

// A clock in 100 ns units. AdviseTime/AdvisePeriodic are not offered by our clocks (E_NOTIMPL):
// renderers wait on the clock themselves, abortably.
struct IReferenceClock : IUnknown {
    static constexpr IID kIID = MakeGuid("56A86897-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(GetTime)(REFERENCE_TIME* time) PURE;
    STDMETHOD(AdviseTime)(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, UINT_PTR event, DWORD_PTR* cookie) PURE;
    STDMETHOD(AdvisePeriodic)(REFERENCE_TIME startTime, REFERENCE_TIME period, UINT_PTR semaphore, DWORD_PTR* cookie) PURE;
    STDMETHOD(Unadvise)(DWORD_PTR cookie) PURE;
};
SUITE_DEFINE_IID(IReferenceClock);

struct IMediaFilter : IPersist {
    static constexpr IID kIID = MakeGuid("56A86899-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Pause)() PURE;
    // tStart: the reference time that stream time 0 corresponds to.
    STDMETHOD(Run)(REFERENCE_TIME tStart) PURE;
    // VFW_S_STATE_INTERMEDIATE while a transition is not complete after msTimeout.
    STDMETHOD(GetState)(DWORD msTimeout, FILTER_STATE* state) PURE;
    // Null: no clock, the filters run as fast as they can.
    STDMETHOD(SetSyncSource)(IReferenceClock* clock) PURE;
    STDMETHOD(GetSyncSource)(IReferenceClock** clock) PURE;
};
SUITE_DEFINE_IID(IMediaFilter);

struct IEnumPins : IUnknown {
    static constexpr IID kIID = MakeGuid("56A86892-0AD4-11CE-B03A-0020AF0BA770");
    // S_FALSE when fewer than `count` were returned.
    STDMETHOD(Next)(ULONG count, IPin** pins, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumPins** out) PURE;
};
SUITE_DEFINE_IID(IEnumPins);

struct IBaseFilter : IMediaFilter {
    static constexpr IID kIID = MakeGuid("56A86895-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(EnumPins)(IEnumPins** out) PURE;
    // By the pin's identifier (QueryId), not its display name; VFW_E_NOT_FOUND.
    STDMETHOD(FindPin)(LPCWSTR id, IPin** pin) PURE;
    STDMETHOD(QueryFilterInfo)(FILTER_INFO* info) PURE;
    // Called by the graph on AddFilter (graph, name) and RemoveFilter (null, null). The filter
    // keeps no reference on the graph.
    STDMETHOD(JoinFilterGraph)(IFilterGraph* graph, LPCWSTR name) PURE;
    STDMETHOD(QueryVendorInfo)(LPWSTR* info) PURE;
};
SUITE_DEFINE_IID(IBaseFilter);

struct IEnumMediaTypes : IUnknown {
    static constexpr IID kIID = MakeGuid("89C31040-846B-11CE-97D3-00AA0055595A");
    // Each type is a CreateMediaType copy; the caller frees it with DeleteMediaType.
    STDMETHOD(Next)(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumMediaTypes** out) PURE;
};
SUITE_DEFINE_IID(IEnumMediaTypes);

struct IPin : IUnknown {
    static constexpr IID kIID = MakeGuid("56A86891-0AD4-11CE-B03A-0020AF0BA770");
    // Output pins: connect to `receive`, with `mt` (may be null or partial) constraining the type.
    STDMETHOD(Connect)(IPin* receive, const AM_MEDIA_TYPE* mt) PURE;
    // Input pins: accept a connection from `connector` with exactly `mt`.
    STDMETHOD(ReceiveConnection)(IPin* connector, const AM_MEDIA_TYPE* mt) PURE;
    // S_FALSE when not connected; VFW_E_NOT_STOPPED while the filter runs.
    STDMETHOD(Disconnect)() PURE;
    STDMETHOD(ConnectedTo)(IPin** pin) PURE;
    STDMETHOD(ConnectionMediaType)(AM_MEDIA_TYPE* mt) PURE;
    STDMETHOD(QueryPinInfo)(PIN_INFO* info) PURE;
    STDMETHOD(QueryDirection)(PIN_DIRECTION* dir) PURE;
    STDMETHOD(QueryId)(LPWSTR* id) PURE;
    // S_OK when the pin would accept the type, S_FALSE otherwise.
    STDMETHOD(QueryAccept)(const AM_MEDIA_TYPE* mt) PURE;
    STDMETHOD(EnumMediaTypes)(IEnumMediaTypes** out) PURE;
    STDMETHOD(QueryInternalConnections)(IPin** pins, ULONG* count) PURE;
    STDMETHOD(EndOfStream)() PURE;
    STDMETHOD(BeginFlush)() PURE;
    STDMETHOD(EndFlush)() PURE;
    STDMETHOD(NewSegment)(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) PURE;
};
SUITE_DEFINE_IID(IPin);

struct IMediaSample : IUnknown {
    static constexpr IID kIID = MakeGuid("56A8689A-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(GetPointer)(BYTE** buffer) PURE;
    STDMETHOD_(long, GetSize)() PURE;
    // VFW_E_SAMPLE_TIME_NOT_SET without times, VFW_S_NO_STOP_TIME with a start time only.
    STDMETHOD(GetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) PURE;
    // Null start: clears the times; null end: start only.
    STDMETHOD(SetTime)(REFERENCE_TIME* start, REFERENCE_TIME* end) PURE;
    STDMETHOD(IsSyncPoint)() PURE;  // S_OK or S_FALSE
    STDMETHOD(SetSyncPoint)(BOOL sync) PURE;
    STDMETHOD(IsPreroll)() PURE;
    STDMETHOD(SetPreroll)(BOOL preroll) PURE;
    STDMETHOD_(long, GetActualDataLength)() PURE;
    STDMETHOD(SetActualDataLength)(long length) PURE;
    // S_FALSE and null when the type did not change with this sample.
    STDMETHOD(GetMediaType)(AM_MEDIA_TYPE** type) PURE;
    STDMETHOD(SetMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(IsDiscontinuity)() PURE;
    STDMETHOD(SetDiscontinuity)(BOOL discontinuity) PURE;
    // Media times: frame numbers for video, sample counts for audio, byte offsets for streams
    // (MEDIATYPE_Stream samples to a file writer carry their file offset here). VFW_E_MEDIA_TIME_NOT_SET.
    STDMETHOD(GetMediaTime)(LONGLONG* start, LONGLONG* end) PURE;
    STDMETHOD(SetMediaTime)(LONGLONG* start, LONGLONG* end) PURE;
};
SUITE_DEFINE_IID(IMediaSample);

constexpr DWORD AM_GBF_PREVFRAMESKIPPED = 1;
constexpr DWORD AM_GBF_NOTASYNCPOINT = 2;
constexpr DWORD AM_GBF_NOWAIT = 4;

struct IMemAllocator : IUnknown {
    static constexpr IID kIID = MakeGuid("56A8689C-0AD4-11CE-B03A-0020AF0BA770");
    // VFW_E_ALREADY_COMMITTED while committed, VFW_E_BUFFERS_OUTSTANDING while samples are out.
    STDMETHOD(SetProperties)(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) PURE;
    STDMETHOD(GetProperties)(ALLOCATOR_PROPERTIES* props) PURE;
    STDMETHOD(Commit)() PURE;
    // Wakes every GetBuffer waiter, which then fails with VFW_E_NOT_COMMITTED.
    STDMETHOD(Decommit)() PURE;
    // Blocks until a buffer is free (VFW_E_TIMEOUT at once with AM_GBF_NOWAIT).
    STDMETHOD(GetBuffer)(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, DWORD flags) PURE;
    STDMETHOD(ReleaseBuffer)(IMediaSample* sample) PURE;
};
SUITE_DEFINE_IID(IMemAllocator);

struct IMemInputPin : IUnknown {
    static constexpr IID kIID = MakeGuid("56A8689D-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(GetAllocator)(IMemAllocator** allocator) PURE;
    STDMETHOD(NotifyAllocator)(IMemAllocator* allocator, BOOL readOnly) PURE;
    STDMETHOD(GetAllocatorRequirements)(ALLOCATOR_PROPERTIES* props) PURE;
    // Called on the upstream streaming thread. S_FALSE: send no more (flushing or finished).
    STDMETHOD(Receive)(IMediaSample* sample) PURE;
    STDMETHOD(ReceiveMultiple)(IMediaSample** samples, long count, long* processed) PURE;
    STDMETHOD(ReceiveCanBlock)() PURE;
};
SUITE_DEFINE_IID(IMemInputPin);

// The pull interface of a byte-stream output pin. Positions of Request/SyncReadAligned are in
// the sample's times: start = byte offset x UNITS, end = (offset + length) x UNITS.
struct IAsyncReader : IUnknown {
    static constexpr IID kIID = MakeGuid("56A868AA-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(RequestAllocator)(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props, IMemAllocator** actual) PURE;
    STDMETHOD(Request)(IMediaSample* sample, DWORD_PTR user) PURE;
    // The next completed request (its HRESULT is the read's); VFW_E_TIMEOUT; VFW_E_WRONG_STATE when flushing.
    STDMETHOD(WaitForNext)(DWORD msTimeout, IMediaSample** sample, DWORD_PTR* user) PURE;
    STDMETHOD(SyncReadAligned)(IMediaSample* sample) PURE;
    // S_FALSE when fewer than `length` bytes were left.
    STDMETHOD(SyncRead)(LONGLONG position, LONG length, BYTE* buffer) PURE;
    STDMETHOD(Length)(LONGLONG* total, LONGLONG* available) PURE;
    STDMETHOD(BeginFlush)() PURE;
    STDMETHOD(EndFlush)() PURE;
};
SUITE_DEFINE_IID(IAsyncReader);

struct IFileSourceFilter : IUnknown {
    static constexpr IID kIID = MakeGuid("56A868A6-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(Load)(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) PURE;
    STDMETHOD(GetCurFile)(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) PURE;
};
SUITE_DEFINE_IID(IFileSourceFilter);

struct IFileSinkFilter : IUnknown {
    static constexpr IID kIID = MakeGuid("A2104830-7C70-11CF-8BCE-00AA00A3F1A6");
    STDMETHOD(SetFileName)(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) PURE;
    STDMETHOD(GetCurFile)(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) PURE;
};
SUITE_DEFINE_IID(IFileSinkFilter);

// Filters tell the graph what they are: renderers (counted for EC_COMPLETE) and sources.
constexpr ULONG AM_FILTER_MISC_FLAGS_IS_RENDERER = 0x1;
constexpr ULONG AM_FILTER_MISC_FLAGS_IS_SOURCE = 0x2;
struct IAMFilterMiscFlags : IUnknown {
    static constexpr IID kIID = MakeGuid("2DD74950-A890-11D1-ABE8-00A0C905F375");
    STDMETHOD_(ULONG, GetMiscFlags)() PURE;
};
SUITE_DEFINE_IID(IAMFilterMiscFlags);

// The graph's event sink, found by filters through QueryInterface on the graph.
struct IMediaEventSink : IUnknown {
    static constexpr IID kIID = MakeGuid("56A868A2-0AD4-11CE-B03A-0020AF0BA770");
    STDMETHOD(Notify)(long code, LONG_PTR param1, LONG_PTR param2) PURE;
};
SUITE_DEFINE_IID(IMediaEventSink);
