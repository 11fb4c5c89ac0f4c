// The timeline engine's interfaces, class identifiers and shared constants: timelines of typed
// tracks whose clips place clip sources on the 100-ns time axis, keyed data on tracks and
// sources, the change protocol's core notifications, and the two interfaces of the audio engine's
// clip object that the audio source reads. All interfaces are dual; times are signed 64-bit
// counts of 100 ns and clip handles unsigned 64-bit numbers (0 names no clip).
#pragma once

#include "com/Dispatch.h"
#include "core/Automation.h"
#include "ui/qt/OlePicture.h"

// ---- Shared constants ---------------------------------------------------------------------
inline constexpr GUID TRACKTYPE_VIDEO = MakeGuid("19E1A2BB-800A-4879-8551-641C3D735E43");
inline constexpr GUID TRACKTYPE_AUDIO = MakeGuid("14F01F66-9ED9-43B3-9D37-ABFFF57BEC21");

// On a track: 4-byte float linear gain (absent means 1.0).
inline constexpr GUID DATAKEY_TRACK_GAIN = MakeGuid("8A455339-D0F1-4A1D-A5E6-05143994FB4D");
// On a track: the effect chain block (4-byte total size, then per effect CLSID, index, settings).
inline constexpr GUID DATAKEY_TRACK_EFFECTS = MakeGuid("95155D15-F7BB-4BB9-8D33-30DA4A2DD205");
// On a track: 4-byte generation number of the track's filter node (written by the mapper).
inline constexpr GUID DATAKEY_TRACK_FILTER_ID = MakeGuid("8A33AFCD-11DF-4B07-A4D6-19E0E5400568");
// On a track: pointer-sized value naming the playing track filter. Transient: never duplicated.
inline constexpr GUID DATAKEY_TRACK_LEVEL_SOURCE = MakeGuid("59498B87-C68F-4E30-A180-DCA333CC538C");
// On a clip source: 4-byte transition number into the next clip (below 1: fade; n: wipe n).
inline constexpr GUID DATAKEY_CLIP_TRANSITION = MakeGuid("AC7894BD-668A-4E81-9905-82E18DAAE56B");

enum CoreNotify : long {
    CORENOTIFY_CHANGED = 1,
    CORENOTIFY_STORE_UNDO = 2,
    CORENOTIFY_TRACKS_RELOADED = 3,
    CORENOTIFY_TRACKS_SCROLLED = 4,
    CORENOTIFY_RECORD_REQUEST = 100,
    CORENOTIFY_EFFECTS_REQUEST = 101,
    CORENOTIFY_GAIN_CHANGED = 102,
    CORENOTIFY_TRANSITION_REQUEST = 200,
    CORENOTIFY_PLAY_STARTED = 300,
    CORENOTIFY_PLAY_STOPPED = 301,
    CORENOTIFY_PLAY_TICK = 302,
};

// Placeholder length of a clip whose source has no duration (5 s).
constexpr LONGLONG RAVELIN_PLACEHOLDER_LENGTH = 50'000'000;

// ---- Class identifiers --------------------------------------------------------------------
inline constexpr CLSID CLSID_TimelineTrack = MakeGuid("FA32DDD5-5C9D-4C6F-BA49-C56B2C65C26D");
inline constexpr CLSID CLSID_Timeline = MakeGuid("E3BD650E-EA2D-4CC9-8117-6CDA9B98F487");
inline constexpr CLSID CLSID_AudioSource = MakeGuid("E2C3C39C-72DC-47C3-947F-3A3EEE485432");
inline constexpr CLSID CLSID_DESMapper = MakeGuid("5F4DD981-823F-4805-9271-8DDA29F02360");
inline constexpr CLSID CLSID_DESVideoSource = MakeGuid("2A9C16FA-0D10-4C45-A8FF-7CC84BF88A62");
// Type library and AppID of the server (one GUID for both).
inline constexpr GUID LIBID_Ravelin = MakeGuid("D14DCED2-BB9A-4062-94CF-690B23D56E7A");

struct ITimelineTrack;
struct ITimelineSource;

// ---- Interfaces ---------------------------------------------------------------------------
struct ICoreNotifySink : IDispatch {
    static constexpr IID kIID = MakeGuid("AB3B8FCB-5D25-4C06-96D3-971D865775F7");
    STDMETHOD(FireCoreNotification)(long nMessageId, IUnknown* punk) PURE;
};
SUITE_DEFINE_IID(ICoreNotifySink);

struct ITimeline : IDispatch {
    static constexpr IID kIID = MakeGuid("9F9EFBB2-750B-416B-8506-EA6C2840E18F");
    STDMETHOD(AddTrack)(long niInsertBefore, ITimelineTrack* pTrack) PURE;
    STDMETHOD(RemoveTrack)(long niTrack) PURE;
    STDMETHOD(GetTrackCount)(long* pnTrackCount) PURE;
    STDMETHOD(GetTrack)(long niTrack, ITimelineTrack** pTrack) PURE;
    STDMETHOD(FindClip)(ULONGLONG nClipHandle, long* pniTrack) PURE;
    STDMETHOD(AddNotifySink)(ICoreNotifySink* pNotifySink) PURE;
    STDMETHOD(RemoveNotifySink)(ICoreNotifySink* pNotifySink) PURE;
    STDMETHOD(SendCoreNotification)(long nMessageId, IUnknown* punk) PURE;
    STDMETHOD(InitChange)(VARIANT_BOOL vbStoreUndo, BSTR bstrOperation) PURE;
    STDMETHOD(CommitChange)() PURE;
    STDMETHOD(RollbackChange)() PURE;
    STDMETHOD(Clear)() PURE;
    STDMETHOD(CopyTo)(ITimeline* pDestTimeline) PURE;
};
SUITE_DEFINE_IID(ITimeline);

struct IAbstractData : IDispatch {
    static constexpr IID kIID = MakeGuid("D9321AAC-CB3A-4F7C-A69B-8AF08B1139B6");
    // Replaces every entry of the key by a copy of the bytes. E_INVALIDARG for a negative count,
    // E_POINTER for a null buffer with a positive count.
    STDMETHOD(SetData)(GUID guidType, BYTE* pData, long nByteCount) PURE;
    // Copies the first nByteCount bytes of the key's entry. E_INVALIDARG when no entry has the key
    // (or for a negative count), E_FAIL when the entry is shorter than asked (buffer untouched).
    STDMETHOD(GetData)(GUID guidType, BYTE* pData, long nByteCount) PURE;
};
SUITE_DEFINE_IID(IAbstractData);

struct ITimelineTrack : IAbstractData {
    static constexpr IID kIID = MakeGuid("0B32D10C-E75C-4FF6-B311-D995ABED2B51");
    STDMETHOD(AddClip)(LONGLONG nPosition, ITimelineSource* pClip, ULONGLONG* pnClipHandle) PURE;
    STDMETHOD(RemoveClip)(ULONGLONG nClipHandle) PURE;
    STDMETHOD(GetClipCount)(long* pnClipCount) PURE;
    STDMETHOD(GetFirstHandle)(ULONGLONG* pnClipHandle) PURE;
    STDMETHOD(GetNextHandle)(ULONGLONG* pnClipHandle) PURE;
    STDMETHOD(GetClipBounds)(ULONGLONG nClipHandle, LONGLONG* pnBegin, LONGLONG* pnEnd) PURE;
    STDMETHOD(SetClipBounds)(ULONGLONG nClipHandle, LONGLONG nBegin, LONGLONG nEnd) PURE;
    STDMETHOD(GetClipCrop)(ULONGLONG nClipHandle, LONGLONG* pnBegin, LONGLONG* pnEnd) PURE;
    STDMETHOD(SetClipCrop)(ULONGLONG nClipHandle, LONGLONG nBegin, LONGLONG nEnd) PURE;
    STDMETHOD(GetClipSource)(ULONGLONG nClipHandle, ITimelineSource** ppSource) PURE;
    STDMETHOD(SetTrackType)(GUID guidType) PURE;
    STDMETHOD(GetTrackType)(GUID* pguidType) PURE;
    STDMETHOD(SetHeight)(long nHeight) PURE;
    STDMETHOD(GetHeight)(long* pnHeight) PURE;
    STDMETHOD(MoveClip)(ITimelineTrack* pSourceTrack, LONGLONG nTimeDelta, ULONGLONG nClipHandle) PURE;
    STDMETHOD(IsClipInTrack)(ULONGLONG nClipHandle, VARIANT_BOOL* pvbClipFound) PURE;
    STDMETHOD(CheckMove)
    (ITimelineTrack* pSourceTrack, ULONGLONG nClipHandle, LONGLONG nBegin, LONGLONG nEnd,
     LONGLONG* pnTimeDelta, long* pnTrackDelta) PURE;
    STDMETHOD(get_Title)(BSTR* pVal) PURE;
    STDMETHOD(put_Title)(BSTR newVal) PURE;
    STDMETHOD(SetPropertyPage)(GUID clsidPropertyPage) PURE;
    STDMETHOD(GetPropertyPage)(GUID* pclsidPropertyPage) PURE;
    STDMETHOD(SetParent)(IUnknown* pParent) PURE;
    STDMETHOD(GetParent)(IUnknown** ppParent) PURE;
    STDMETHOD(Duplicate)(ITimelineTrack** ppDuplicateTrack) PURE;
};
SUITE_DEFINE_IID(ITimelineTrack);

struct ITimelineSource : IAbstractData {
    static constexpr IID kIID = MakeGuid("AEE0A502-B690-407D-83EC-3043A99C12A4");
    // A picture of the source range [nBegin, nEnd) at nWidth x nHeight; nOverlap pixels at the
    // left are covered by a transition. E_INVALIDARG for a width below 1 or a height below 3.
    STDMETHOD(GetBitmap)
    (LONGLONG nBegin, LONGLONG nEnd, long nWidth, long nHeight, VARIANT_BOOL vbSelected, long nOverlap,
     IPicture** ppPicture) PURE;
    STDMETHOD(GetDuration)(LONGLONG* pnDuration) PURE;
    STDMETHOD(GetSourceFilename)(BSTR* pbstrFilename) PURE;
    STDMETHOD(Duplicate)(ITimelineSource** ppDuplicateSource) PURE;
    STDMETHOD(SupportsTransitions)(VARIANT_BOOL* pbSupportsTransitions) PURE;
};
SUITE_DEFINE_IID(ITimelineSource);

struct IAudioSource : IDispatch {
    static constexpr IID kIID = MakeGuid("4CBCD680-0159-4038-9466-B4B68C480B28");
    STDMETHOD(Create)(IUnknown* punkSource) PURE;
    STDMETHOD(SetSourceFilename)(BSTR bstrFilename) PURE;
};
SUITE_DEFINE_IID(IAudioSource);

// Stream type bits of IDESVideoSource::GetStreamTypes.
constexpr ULONG RAVELIN_STREAM_VIDEO = 0x1;
constexpr ULONG RAVELIN_STREAM_AUDIO = 0x2;

struct IDESVideoSource : IDispatch {
    static constexpr IID kIID = MakeGuid("8F548404-3F3C-43E1-BE79-F3F69AF28086");
    STDMETHOD(OpenFile)(BSTR bstrFilename) PURE;
    STDMETHOD(GetStreamTypes)(ULONG* pnStreamTypes) PURE;
    STDMETHOD(SetStreamLength)(double fStreamLength) PURE;
};
SUITE_DEFINE_IID(IDESVideoSource);

struct IDESMapper : IDispatch {
    static constexpr IID kIID = MakeGuid("D684F3D1-F478-4F67-AD4F-880660B3AA85");
    STDMETHOD(BuildTimeline)
    (ITimeline* pTimeline, short nVideoWidth, short nVideoHeight, short nFramesPerSec, long nSamplesPerSec,
     short nChannelCount, short nBitsPerSample, VARIANT_BOOL vbPreview) PURE;
    STDMETHOD(Play)(LONG_PTR lptrOwner, LONGLONG nBegin, LONGLONG nEnd, RECT rcWindow) PURE;
    STDMETHOD(Stop)() PURE;
    STDMETHOD(Pause)() PURE;
    STDMETHOD(IsPlaying)(VARIANT_BOOL* pbvPlaying) PURE;
    STDMETHOD(GetPlayPosition)(VARIANT_BOOL vbFromZero, LONGLONG* pnPosition) PURE;
    STDMETHOD(MoveVideoWindow)(RECT rcWindow) PURE;
    STDMETHOD(StartExport)(BSTR bstrOutputFilename, long niTargetHandler, long niProfile) PURE;
    STDMETHOD(GetExportProgress)(float* pfProgress, VARIANT_BOOL* pvbFinished) PURE;
    STDMETHOD(CancelExport)() PURE;
    STDMETHOD(GetFormatCount)(long* pnFormatCount) PURE;
    STDMETHOD(GetFormatInfo)
    (long niFormat, BSTR* pbstrDescription, BSTR* pbstrExtension, long* pnProfileCount) PURE;
    STDMETHOD(GetProfileName)(long niFormat, long niProfile, BSTR* pbstrName) PURE;
};
SUITE_DEFINE_IID(IDESMapper);

// The mapper's editing-services timeline, for listings and tests (an IAMTimeline; S_FALSE and
// null before the first BuildTimeline).
struct IDESMapperTimeline : IUnknown {
    static constexpr IID kIID = MakeGuid("0E6B2E51-7C43-4A8D-9F0B-52D1C3A7E914");
    STDMETHOD(GetEditingTimeline)(IUnknown** ppTimeline) PURE;
};
SUITE_DEFINE_IID(IDESMapperTimeline);

// ---- The audio engine's clip object, as the audio source reads it --------------------------
// Audio held in memory: format and length in sample frames (slots 8 and 9).
struct IAudioBuffer : IDispatch {
    static constexpr IID kIID = MakeGuid("86B3DC4E-2401-48A9-A393-3D946F030260");
    STDMETHOD(ReadBlock)(long nReserved1, long nReserved2, SAFEARRAY** ppsaBlock) PURE;
    STDMETHOD(GetFormat)(long* pnSampleRate, short* pnChannels) PURE;
    STDMETHOD(GetLength)(LONGLONG* pnLength) PURE;
    STDMETHOD(StartCapture)() PURE;
    STDMETHOD(StopCapture)() PURE;
};
SUITE_DEFINE_IID(IAudioBuffer);

// The clip object's own interface; the audio source calls only the peak operation (slot 7): for
// the sample range [nFirst, nEnd) reduced to the array's columns, it fills the VT_R4 array of
// W x 2 x C elements with (lowest, highest) per column x and channel c at pair x x C + c.
struct IAudioClip : IDispatch {
    static constexpr IID kIID = MakeGuid("FC8DCAF9-FDE2-49D2-A5B3-28C00F2BD8FE");
    STDMETHOD(GetPeaks)(LONGLONG nFirst, LONGLONG nEnd, SAFEARRAY* psaPeaks) PURE;
    STDMETHOD(SetFormat)(long nSampleRate, short nChannels, short nSampleType) PURE;
    STDMETHOD(BeginUpdate)() PURE;
    STDMETHOD(CopyFrom)(IUnknown* punkAudio, LONGLONG nStart, LONGLONG nCount) PURE;
    STDMETHOD(SetInfo)(IUnknown* punkInfo, BSTR bstrInfo) PURE;
    STDMETHOD(EndUpdate)() PURE;
};
SUITE_DEFINE_IID(IAudioClip);

// ---- The audio source's exact time conversions ---------------------------------------------
namespace ravelin {
constexpr LONGLONG TimeToSamples(LONGLONG t, LONGLONG rate) {
    return (t / 10'000'000) * rate + ((t % 10'000'000) * rate) / 10'000'000;
}
constexpr LONGLONG SamplesToTime(LONGLONG s, LONGLONG rate) {
    return (s / rate) * 10'000'000 + ((s % rate) * 10'000'000) / rate;
}
} // namespace ravelin
