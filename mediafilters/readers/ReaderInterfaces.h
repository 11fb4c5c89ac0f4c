// What the reader and audio-engine filters use beside the filter library's header (their class
// identifiers and custom interfaces): the calls they make on the audio engine's host and device
// objects.
#pragma once

#include "core/Automation.h"
#include "core/Unknown.h"
#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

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
