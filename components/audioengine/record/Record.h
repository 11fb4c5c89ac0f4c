// The audio engine's recorder and record writer.
//
// AudioRecorder: captures from the input named by the editing program's setting "RecordInput"
// (section "RecordFormatDlg", text "FORMAT:URL", default "pulse:default") through FFmpeg's
// libavdevice: "pulse:NAME", "alsa:DEVICE", "v4l2:DEVICE" (listed for completeness; it carries no
// audio and is refused), "lavfi:GRAPH" (a filter graph source) or "file:PATH" (a sound file played
// at its own pace). The capture is converted to interleaved floats at the format set, handed out
// through IAudioBuffer::ReadBlock in blocks of 1024 floats (whole frames). A read that blocks
// longer than the capture timeout (2 s) fails instead of waiting on.
//
// AudioRecordWriter: an IAudioDevice that writes every block it takes into a WAV file (libsndfile;
// 8, 16, 24 bits or 32-bit float) and passes it on to the engine's device. The file grows under a
// hidden name beside the target and gets its name at Stop, so the target is a whole recording or
// nothing; Discard ends a recording without keeping it (the target stays as it was).
#pragma once

#include "audioengine/AudioEngine.h"

inline constexpr CLSID CLSID_AudioRecorder = MakeGuid("26F2E15F-A6B7-481D-BCDF-CC9077AE5BF6");
inline constexpr CLSID CLSID_AudioRecordWriter = MakeGuid("B9928AE3-DB1D-4A3B-A08B-3F8EC7FA756D");

struct IAudioRecorder : IDispatch {
    static constexpr IID kIID = MakeGuid("15AF7257-A0F1-4A41-8059-73733ECF76BF");
    STDMETHOD(SetFormat)(long nSampleRate, short nChannels, short nBitsPerSample) PURE;
    // Chooses the input; 0 is the one the "RecordInput" setting names.
    STDMETHOD(SelectInput)(long nIndex) PURE;
};
SUITE_DEFINE_IID(IAudioRecorder);

struct IAudioRecordWriter : IDispatch {
    static constexpr IID kIID = MakeGuid("82F55CA9-527D-41E3-8132-215EC8B87D0D");
    STDMETHOD(SetDevice)(IAudioDevice* pDevice) PURE;
    STDMETHOD(SetBitsPerSample)(short nBits) PURE;
    STDMETHOD(SetTargetFile)(BSTR bstrPath) PURE;
    // Ends the recording started through the writer's device without keeping it: its file is
    // deleted and the target is left untouched. S_FALSE when no recording is open.
    STDMETHOD(Discard)() PURE;
};
SUITE_DEFINE_IID(IAudioRecordWriter);

namespace audioengine {

inline constexpr const char* kRecordSection = "RecordFormatDlg";
inline constexpr const char* kRecordInputEntry = "RecordInput";
inline constexpr const char* kDefaultRecordInput = "pulse:default";
inline constexpr int kRecordBlockFloats = 1024;
inline constexpr int kCaptureTimeoutMs = 2000;

} // namespace audioengine
