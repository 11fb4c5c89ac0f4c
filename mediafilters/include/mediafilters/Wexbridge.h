// What programs include to use the filter library: the class identifiers of its twelve filters
// and their custom interfaces (each derives from IUnknown; methods in slot order), plus the
// interface an outside audio effect offers to the transform wrapper.
#pragma once

#include "com/Persist.h"
#include "core/Automation.h"
#include "mediagraph/FilterInterfaces.h"

// ---- class identifiers of the filters --------------------------------------------------------
inline constexpr CLSID CLSID_AudioCoreSourceFilter = MakeGuid("0D80F24C-5F3F-47F6-9232-2D537DE4C183");
inline constexpr CLSID CLSID_AudioCoreRenderFilter = MakeGuid("8DB00796-34FC-44E9-AA94-FDB9E64DC414");
inline constexpr CLSID CLSID_FileRenderFilter = MakeGuid("D54CE642-6ABA-4C17-AA17-D712E9AE8036");
inline constexpr CLSID CLSID_TransformWrapper = MakeGuid("47B93EFA-B77A-4386-9170-EDD2DAA7DD90");
inline constexpr CLSID CLSID_TrackFilter = MakeGuid("1E56834C-A5EA-4E22-83F9-FD60B5EE36EB");
inline constexpr CLSID CLSID_VobReader = MakeGuid("A5719230-3F69-41A3-B421-BA0217A23173");
inline constexpr CLSID CLSID_CDDASourceFilter = MakeGuid("D1A95825-3A54-4810-9A32-EC9A97F1AA48");
inline constexpr CLSID CLSID_HTTPReader = MakeGuid("8BCD3EB9-9C3D-4CF8-BBDA-D19AF1C1B45B");
inline constexpr CLSID CLSID_TimeGrabber = MakeGuid("1C5DD401-43A5-4238-82E1-8DDF21E88631");
inline constexpr CLSID CLSID_AC3Decoder = MakeGuid("982788F5-87AD-4F7C-862E-6D18549E9554");
inline constexpr CLSID CLSID_WaveWriterFilter = MakeGuid("A3692B98-5DB9-48E5-8CFF-072C78206A01");
inline constexpr CLSID CLSID_LAMEWriterFilter = MakeGuid("9B9AB9AE-B038-40DB-9DEF-3EBC150CE126");

// ---- property pages (the platform's interface) -----------------------------------------------
#include "com/PropertyPages.h"

// ---- custom interfaces of the filters --------------------------------------------------------

// Time Grabber: the start time of the last sample that passed (0 before any), 100 ns units.
struct ITimeGrabber : IUnknown {
    static constexpr IID kIID = MakeGuid("063EF76E-9790-44C2-AAAC-F63671C6B875");
    STDMETHOD(GetTime)(REFERENCE_TIME* time) PURE;
};
SUITE_DEFINE_IID(ITimeGrabber);

// Track Filter: gain of the track and the peak level at a stream time (0 when none is known).
struct ITrackFilter : IUnknown {
    static constexpr IID kIID = MakeGuid("E5E6BD79-CC0A-4A3C-9CD1-631627BCCDD5");
    STDMETHOD(SetGain)(float gain) PURE;
    STDMETHOD(GetLevel)(REFERENCE_TIME time, float* level) PURE;
};
SUITE_DEFINE_IID(ITrackFilter);

// AudioTransform Wrapper Filter: the outside effect it runs (an IEffectPlugin), null for none.
struct IAudioTransformWrapper : IUnknown {
    static constexpr IID kIID = MakeGuid("D450431A-B25B-4356-BE1C-81054D0CEBD0");
    STDMETHOD(SetTransform)(IUnknown* effect) PURE;
};
SUITE_DEFINE_IID(IAudioTransformWrapper);

// File Render Filter: the major type and subtype it accepts (GUID_NULL: any).
struct IFileRenderer : IUnknown {
    static constexpr IID kIID = MakeGuid("E8AABCBF-4EEF-429A-BA13-2880578CB312");
    STDMETHOD(SetMediaType)(GUID majorType, GUID subType) PURE;
};
SUITE_DEFINE_IID(IFileRenderer);

// Vob Reader: the sector ranges of a title, read as one stream.
struct IVobReader : IUnknown {
    static constexpr IID kIID = MakeGuid("9E45075F-BCB7-44E1-B60D-CF4B506DDA88");
    STDMETHOD(AddSectorRange)(long first, long end) PURE;
    STDMETHOD(ClearSectorRanges)() PURE;
    STDMETHOD(GetSize)(LONGLONG* size) PURE;
    STDMETHOD(SetPointer)(LONGLONG position) PURE;
    STDMETHOD(Read)(BYTE* buffer, long count) PURE;
};
SUITE_DEFINE_IID(IVobReader);

// CDDA Source: drive and track to read.
struct ICDDASource : IUnknown {
    static constexpr IID kIID = MakeGuid("B2634E80-E2BB-4D58-9912-A3A648339097");
    STDMETHOD(SetDrive)(const WCHAR* drive) PURE;
    STDMETHOD(SetTrack)(unsigned short track) PURE;
};
SUITE_DEFINE_IID(ICDDASource);

// AudioCore Source Filter.
struct IAudioCoreSource : IUnknown {
    static constexpr IID kIID = MakeGuid("F8289F66-4FDA-4C64-A77A-44D0B9AD6D52");
    STDMETHOD(SetCallback)(IUnknown* host) PURE;
    STDMETHOD(SetLoop)(short loop) PURE;
    STDMETHOD(SetRange)(LONGLONG begin, LONGLONG end) PURE;
    STDMETHOD(GetPosition)(LONGLONG* position) PURE;
    STDMETHOD(SetPosition)(LONGLONG position) PURE;
};
SUITE_DEFINE_IID(IAudioCoreSource);

// AudioCore Render Filter.
struct IAudioCoreRenderer : IUnknown {
    static constexpr IID kIID = MakeGuid("61ABC110-99BD-48FC-80BB-160B7BFA2B15");
    STDMETHOD(SetDevice)(IUnknown* device) PURE;
    STDMETHOD(SetHost)(IUnknown* host, LONGLONG begin, LONGLONG end, long loop) PURE;
    STDMETHOD(SetChannelMask)(long mask) PURE;
    STDMETHOD(GetBitsPerSample)(short* bits) PURE;
    STDMETHOD(GetAvgBytesPerSec)(long* bytes) PURE;
    STDMETHOD(GetSamplesPerSec)(long* rate) PURE;
    STDMETHOD(GetChannels)(short* channels) PURE;
};
SUITE_DEFINE_IID(IAudioCoreRenderer);

// ---- interfaces of the outside effects, forwarded by the transform wrapper -------------------

// Link between an effect and its editing window: three calls the wrapper passes on unchanged.
struct ITransformGUIConnect : IUnknown {
    static constexpr IID kIID = MakeGuid("3941BB5E-624C-43E1-8DC4-3618EA6E86A3");
    STDMETHOD(ConnectGUI)(long window, long flags) PURE;
    STDMETHOD(SetGUIState)(long state) PURE;
    STDMETHOD(NotifyGUI)(long code, long value) PURE;
};
SUITE_DEFINE_IID(ITransformGUIConnect);

// Built-in presets of an effect.
struct IStaticFilterPreset : IUnknown {
    static constexpr IID kIID = MakeGuid("36A22460-0CC9-11D0-8574-00A0C9053912");
    STDMETHOD(GetPresetCount)(long* count) PURE;
    STDMETHOD(GetPresetName)(long index, WCHAR* name, long count) PURE;
    STDMETHOD(LoadPreset)(long index) PURE;
};
SUITE_DEFINE_IID(IStaticFilterPreset);

// An audio effect on blocks of interleaved 32-bit floats (SAFEARRAY of VT_R4).
struct IEffectPlugin : IUnknown {
    static constexpr IID kIID = MakeGuid("7C1B4A52-93D1-4E8F-A6B0-5D2E8F4C9A17");
    // Processes one block: either changes `input` in place and leaves *output null, or hands
    // back a new array of any length that the caller then owns.
    STDMETHOD(ProcessBlock)(SAFEARRAY* input, SAFEARRAY** output) PURE;
    // What is left at the end of the stream (null for nothing); the caller owns it.
    STDMETHOD(Flush)(SAFEARRAY** output) PURE;
    STDMETHOD(GetPages)(CAUUID* pages) PURE;
    STDMETHOD(StreamStart)() PURE;
    STDMETHOD(SetFormat)(long sampleRate, long channels) PURE;
    STDMETHOD(Save)(IStream* stream) PURE;
    STDMETHOD(Load)(IStream* stream) PURE;
    STDMETHOD(GetSize)(ULONG* bytes) PURE;
};
SUITE_DEFINE_IID(IEffectPlugin);

// The editing program's name for the same effect interface (its set-format and load operations
// are those of IEffectPlugin): the suite's effects answer both identifiers with one interface.
struct IAudioEffect : IEffectPlugin {
    static constexpr IID kIID = MakeGuid("33D0CB85-FBD6-49AC-90F4-96E0AAD31EDC");
};
SUITE_DEFINE_IID(IAudioEffect);
