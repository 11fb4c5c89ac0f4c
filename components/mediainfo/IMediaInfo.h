// The media-information object's interface and class identifier: the main program creates a fresh
// object per file, opens the file and asks for its duration, streams, picture size, frame rate,
// audio format and a thumbnail.
#pragma once

#include "core/Automation.h"
#include "core/Unknown.h"

inline constexpr CLSID CLSID_MediaInfoObject = MakeGuid("{1A142553-C7DE-4C38-80E7-CFA6CDF5F20D}");

struct IMediaInfo : IUnknown {
    static constexpr IID kIID = MakeGuid("{C771CC0B-BF97-41B5-BB81-00956A9BB928}");
    // Slots 3-6: the dispatch part of the dual interface; not used by the suite (E_NOTIMPL).
    STDMETHOD(GetTypeInfoCount)(UINT* count) PURE;
    STDMETHOD(GetTypeInfo)(UINT index, ULONG locale, void** typeInfo) PURE;
    STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* names, UINT count, ULONG locale, LONG* ids) PURE;
    STDMETHOD(Invoke)
    (LONG id, REFIID riid, ULONG locale, WORD flags, void* params, VARIANT* result, void* exception,
     UINT* argError) PURE;
    // Slot 7: a negative result means the file cannot be examined.
    STDMETHOD(Open)(BSTR path) PURE;
    // Slot 8: play length in seconds.
    STDMETHOD(GetDuration)(double* seconds) PURE;
    // Slot 9: picture size in pixels.
    STDMETHOD(GetVideoSize)(SHORT* width, SHORT* height) PURE;
    // Slot 10: the picture at `position` seconds scaled to width x height, as a VT_UI1 array
    // holding a packed bitmap (40-byte BITMAPINFOHEADER, then bottom-up 24-bit rows padded to
    // 4 bytes, no colour table). The caller destroys the array.
    STDMETHOD(GetThumbnail)(double position, LONG width, LONG height, SAFEARRAY** bitmap) PURE;
    // Slot 11: whether the file has a video and an audio stream.
    STDMETHOD(HasStreams)(VARIANT_BOOL* video, VARIANT_BOOL* audio) PURE;
    // Slot 12: the audio stream's format.
    STDMETHOD(GetAudioFormat)(LONG* samplesPerSecond, SHORT* channels, SHORT* bitsPerSample) PURE;
    // Slot 13: frames per second of the video stream.
    STDMETHOD(GetFrameRate)(double* framesPerSecond) PURE;
};
SUITE_DEFINE_IID(IMediaInfo);
