// The custom interfaces of the reader and audio-engine filters (VOB reader, audio CD reader,
// audio-engine source and renderer), and the calls those filters make on the audio engine's
// host and device objects.
#pragma once

#include "core/Automation.h"
#include "core/Unknown.h"
#include "mediagraph/MediaGraph.h"

struct IVobReader : IUnknown {
    static constexpr IID kIID = MakeGuid("9E45075F-BCB7-44E1-B60D-CF4B506DDA88");
    // Appends the range of sectors first ... end - 1 (2048 bytes each, counted over the file set).
    STDMETHOD(AddSectorRange)(long first, long end) PURE;
    STDMETHOD(ClearSectorRanges)() PURE;
    STDMETHOD(GetSize)(LONGLONG* size) PURE;
    STDMETHOD(SetPointer)(LONGLONG position) PURE;
    STDMETHOD(Read)(BYTE* buffer, long count) PURE;
};
SUITE_DEFINE_IID(IVobReader);

struct ICDDASource : IUnknown {
    static constexpr IID kIID = MakeGuid("B2634E80-E2BB-4D58-9912-A3A648339097");
    STDMETHOD(SetDrive)(const OLECHAR* drive) PURE; // "D:", a device path or a CUE sheet
    STDMETHOD(SetTrack)(unsigned short track) PURE;
};
SUITE_DEFINE_IID(ICDDASource);

struct IAudioCoreSource : IUnknown {
    static constexpr IID kIID = MakeGuid("F8289F66-4FDA-4C64-A77A-44D0B9AD6D52");
    STDMETHOD(SetCallback)(IUnknown* host) PURE;
    STDMETHOD(SetLoop)(short loop) PURE;
    STDMETHOD(SetRange)(LONGLONG begin, LONGLONG end) PURE;
    STDMETHOD(GetPosition)(LONGLONG* position) PURE;
    STDMETHOD(SetPosition)(LONGLONG position) PURE;
};
SUITE_DEFINE_IID(IAudioCoreSource);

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

// The audio engine's host object (source and render side) as the filters call it: the pointer
// handed to SetCallback/SetHost is used through this slot layout (slots after IUnknown's three,
// counted from 1; the slots the filters do not call are placeholders). Blocks are VT_R4 vectors of
// interleaved floats. The engine's real objects fill the unused slots with their own methods.
struct IAudioCoreHostCalls : IUnknown {
    STDMETHOD(HostSlot1)() PURE;
    STDMETHOD(HostSlot2)() PURE;
    STDMETHOD(HostSlot3)() PURE;
    STDMETHOD(HostSlot4)() PURE;
    // 5: fills channels x frames floats of the block with the audio from firstFrame on.
    STDMETHOD(Fill)(LONGLONG firstFrame, SAFEARRAY* block) PURE;
    // 6: the host's sample rate and channel count (source side only).
    STDMETHOD(Format)(long* sampleRate, short* channels) PURE;
    STDMETHOD(HostSlot7)() PURE;
    STDMETHOD(Start)() PURE; // 8
    STDMETHOD(Stop)() PURE;  // 9
};

// The audio engine's device object as the render filter calls it.
struct IAudioCoreDeviceCalls : IUnknown {
    STDMETHOD(DeviceSlot1)() PURE;
    STDMETHOD(DeviceSlot2)() PURE;
    STDMETHOD(DeviceSlot3)() PURE;
    STDMETHOD(DeviceSlot4)() PURE;
    STDMETHOD(Block)(SAFEARRAY* block) PURE;               // 5: the rendered floats
    STDMETHOD(Start)() PURE;                                // 6
    STDMETHOD(Stop)() PURE;                                 // 7
    STDMETHOD(Format)(long sampleRate, short channels) PURE; // 8
};

// Class identifiers of the filters of this folder.
inline constexpr CLSID CLSID_AudioCoreSourceFilter = MakeGuid("0D80F24C-5F3F-47F6-9232-2D537DE4C183");
inline constexpr CLSID CLSID_AudioCoreRenderFilter = MakeGuid("8DB00796-34FC-44E9-AA94-FDB9E64DC414");
inline constexpr CLSID CLSID_VobReader = MakeGuid("A5719230-3F69-41A3-B421-BA0217A23173");
inline constexpr CLSID CLSID_CDDASourceFilter = MakeGuid("D1A95825-3A54-4810-9A32-EC9A97F1AA48");
