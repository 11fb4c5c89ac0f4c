// The audio engine's public side: class identifiers and interfaces of the engine object, its
// device, the import filters with their format and decoding-task interfaces, and the in-memory
// audio clip object. IAudioBuffer (the audio of a decode, a recording or a clip) and IAudioClip
// (the clip object's own interface) are the timeline engine's declarations, included here.
//
// Audio crosses these interfaces as VT_R4 SAFEARRAYs of interleaved 32-bit floats, lengths count
// sample frames (one sample of every channel). Methods are listed in slot order.
//
// How a decode runs: the program calls PrepareImport on the engine (which forgets the audio of
// any earlier decode), opens the chosen filter with the engine's IAudioDevice and starts the
// filter's task. The task's worker calls SetFormat, Start, TakeBlock for every decoded block and
// Stop on the device; only a Stop after a Start makes the collected audio what GetDecodedAudio
// hands out. A task that fails or is cancelled never calls Stop, so GetDecodedAudio then fails
// instead of giving older audio. A recording feeds the device the same way.
#pragma once

#include "ravelin/Ravelin.h"

#include "com/Dispatch.h"
#include "core/Automation.h"

// ---- class identifiers ---------------------------------------------------------------------
inline constexpr CLSID CLSID_AudioCoreEngine = MakeGuid("1A66174D-7E72-4209-A0D9-D524ACD94210");
inline constexpr CLSID CLSID_AudioClipObject = MakeGuid("7D106EC9-92F0-428D-8A5A-58D445DC3580");
// The two import filters of this engine: libsndfile (WAV, AIFF, FLAC, Ogg Vorbis; priority 10) and
// FFmpeg (every other audio libavcodec decodes; priority 0).
inline constexpr CLSID CLSID_SndFileImportFilter = MakeGuid("64D9D5A8-777E-4FFA-B2F2-8A102F815CE7");
inline constexpr CLSID CLSID_FFmpegImportFilter = MakeGuid("072A2617-8461-4F8B-9D2D-C3E973FF7EA5");

// Where the import filters are listed: REG_SZ values under HKEY_LOCAL_MACHINE, each holding one
// filter's class identifier in braced text form (value names are free).
inline constexpr const char* kImportFilterKey = "Software\\Pellix\\Fenmarrow\\Import Filters";

// Sample type values: the resolution of the source's samples (decoded samples are always float).
enum AudioSampleType : short {
    AUDIO_SAMPLE_8BIT = 1,
    AUDIO_SAMPLE_16BIT = 2,
    AUDIO_SAMPLE_24BIT = 3,
    AUDIO_SAMPLE_FLOAT = 4,
};

// ---- the engine's device: where decoded or recorded blocks go --------------------------------
struct IAudioDevice : IDispatch {
    static constexpr IID kIID = MakeGuid("059AD7E3-685C-4049-AAE3-E91427840565");
    // One block of interleaved floats (the element count is a multiple of the channel count).
    // E_UNEXPECTED outside Start ... Stop, E_INVALIDARG for a block that is not VT_R4.
    STDMETHOD(TakeBlock)(SAFEARRAY* psaBlock) PURE;
    // Begins collecting: forgets the audio collected so far (and what GetDecodedAudio had).
    // E_UNEXPECTED before SetFormat.
    STDMETHOD(Start)() PURE;
    // Ends collecting: the blocks taken since Start become the engine's decoded audio.
    STDMETHOD(Stop)() PURE;
    // The blocks' sample rate and channel count (above 0 each), before Start.
    STDMETHOD(SetFormat)(long nSampleRate, short nChannels) PURE;
};
SUITE_DEFINE_IID(IAudioDevice);

// ---- the engine object (one per document) ----------------------------------------------------
struct IAudioCoreEngine : IDispatch {
    static constexpr IID kIID = MakeGuid("49FAFF9E-BF19-4FFC-8414-A043D0FB4C45");
    // The audio the last completed decode or recording produced (an object answering
    // IAudioBuffer). 0 on success; E_FAIL when no decode or recording completed since the last
    // PrepareImport or device Start (a failed or cancelled task gives no audio).
    STDMETHOD(GetDecodedAudio)(IUnknown** ppAudio) PURE;
    // Forgets the decoded audio (the engine keeps nothing afterwards). S_OK.
    STDMETHOD(ReleaseDecodedAudio)() PURE;
    // Called before a decoding task runs, with the source's sample type; the second argument is
    // reserved (0). Forgets the decoded audio. S_OK.
    STDMETHOD(PrepareImport)(short nSampleType, long nReserved) PURE;
};
SUITE_DEFINE_IID(IAudioCoreEngine);

// ---- import filters ----------------------------------------------------------------------------
struct IAudioImportFilter : IUnknown {
    static constexpr IID kIID = MakeGuid("AF905BC1-1608-4C54-8654-EAFC2E81686A");
    // S_OK when the filter can read the file (S_FALSE when it cannot, a failure for no file).
    STDMETHOD(TestFile)(BSTR bstrPath) PURE;
    // Opens the file for decoding into the device (the engine's IAudioDevice). Negative when the
    // file cannot be read, has no audio or has a format the filter does not decode.
    STDMETHOD(Open)(BSTR bstrPath, IAudioDevice* pDevice) PURE;
    // Description for the file dialog and extension patterns joined by ";" ("*.wav;*.aif").
    STDMETHOD(GetFilterInfo)(BSTR* pbstrDescription, BSTR* pbstrExtensions) PURE;
    // Closes the file (a running task is cancelled and joined first).
    STDMETHOD(Close)() PURE;
    // Higher wins among the filters that accept a file.
    STDMETHOD(GetPriority)(short* pnPriority) PURE;
};
SUITE_DEFINE_IID(IAudioImportFilter);

// Answered by an opened filter: the format of the decoded audio.
struct IAudioImportFormat : IUnknown {
    static constexpr IID kIID = MakeGuid("EA102866-B5DA-4E10-A68D-676C54BB8DD1");
    STDMETHOD(GetFormat)(long* pnSampleRate, short* pnChannels) PURE;
    STDMETHOD(GetSampleType)(short* pnSampleType) PURE;
};
SUITE_DEFINE_IID(IAudioImportFormat);

// Answered by an opened filter: the decoding task, which runs once on a worker thread.
struct IAudioImportTask : IDispatch {
    static constexpr IID kIID = MakeGuid("E2911F9F-7486-4C61-AF14-ACEA286A878A");
    // 0 when the worker started; E_UNEXPECTED when the filter is not open or the task already ran.
    STDMETHOD(Start)() PURE;
    // Asks the worker to stop; the task then ends without audio.
    STDMETHOD(Cancel)() PURE;
    // VARIANT_TRUE while the worker decodes.
    STDMETHOD(IsRunning)(VARIANT_BOOL* pvbRunning) PURE;
    // 0 to 1.
    STDMETHOD(GetProgress)(float* pfProgress) PURE;
    // Label for the progress dialog.
    STDMETHOD(GetName)(BSTR* pbstrName) PURE;
    // How the ended task went: S_OK when its audio reached the device, E_ABORT when cancelled, the
    // decode's failure otherwise; S_FALSE while it has not ended (or never started).
    STDMETHOD(GetResult)(HRESULT* phrResult) PURE;
};
SUITE_DEFINE_IID(IAudioImportTask);
