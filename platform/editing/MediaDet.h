// The editing services' media detector: the streams of one local media file (kinds, media types,
// lengths, frame rate) and pictures of its video at given times, as 24-bit bottom-up bitmaps.
// `CMediaDet` is in the class table of every program that loads platform_editing.
#pragma once

#include "core/Automation.h"
#include "mediagraph/FormatBlocks.h"

struct IMediaDet : IUnknown {
    static constexpr IID kIID = MakeGuid("65BD0710-24D2-4FF7-9324-ED2E5D3ABAFA");
    STDMETHOD(get_Filter)(IUnknown** filter) PURE;
    STDMETHOD(put_Filter)(IUnknown* filter) PURE;
    STDMETHOD(get_OutputStreams)(long* count) PURE;
    STDMETHOD(get_CurrentStream)(long* stream) PURE;
    STDMETHOD(put_CurrentStream)(long stream) PURE;
    STDMETHOD(get_StreamType)(GUID* majorType) PURE;
    STDMETHOD(get_StreamTypeB)(BSTR* majorType) PURE;
    // Seconds.
    STDMETHOD(get_StreamLength)(double* length) PURE;
    STDMETHOD(get_Filename)(BSTR* name) PURE;
    // Opens the file (local files only); E_FAIL when it cannot be read.
    STDMETHOD(put_Filename)(BSTR name) PURE;
    // The picture shown at `streamTime` seconds scaled to width x height: a BITMAPINFOHEADER and
    // 24-bit bottom-up rows padded to 4 bytes. With a null buffer *bufferSize receives the size;
    // a buffer is filled only when *bufferSize is at least that size (E_INVALIDARG otherwise).
    STDMETHOD(GetBitmapBits)(double streamTime, long* bufferSize, char* buffer, long width, long height) PURE;
    STDMETHOD(WriteBitmapBits)(double streamTime, long width, long height, BSTR fileName) PURE;
    // The caller frees the format block (FreeMediaType).
    STDMETHOD(get_StreamMediaType)(AM_MEDIA_TYPE* type) PURE;
    STDMETHOD(GetSampleGrabber)(IUnknown** grabber) PURE;
    STDMETHOD(get_FrameRate)(double* fps) PURE;
    STDMETHOD(EnterBitmapGrabMode)(double seconds) PURE;
};
SUITE_DEFINE_IID(IMediaDet);

inline constexpr CLSID CLSID_MediaDet = MakeGuid("65BD0711-24D2-4FF7-9324-ED2E5D3ABAFA");

namespace editing {
// Puts the editing services' classes into this program's class table (done when the library loads).
void RegisterEditingClasses();
// Size of the bitmap GetBitmapBits writes for width x height.
constexpr long BitmapBitsSize(long width, long height) {
    return 40 + ((width * 3 + 3) & ~3L) * height;
}
} // namespace editing
