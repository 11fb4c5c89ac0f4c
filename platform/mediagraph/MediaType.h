// CMediaType: an owning AM_MEDIA_TYPE (deep copies of the format block, a reference on pUnk),
// plus the platform's free functions on bare AM_MEDIA_TYPEs and typed access to format blocks.
#pragma once

#include "mediagraph/FormatBlocks.h"
#include "mediagraph/Uuids.h"

#include <cstring>
#include <optional>
#include <type_traits>

// Frees the format block and releases pUnk (the structure itself stays).
void FreeMediaType(AM_MEDIA_TYPE& mt);
// FreeMediaType, then frees a structure made by CreateMediaType.
void DeleteMediaType(AM_MEDIA_TYPE* pmt);
// Deep copy into target (which must not hold anything); E_OUTOFMEMORY.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);
// A CoTaskMemAlloc'd deep copy; null on failure.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source);

namespace mg {

class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID& major, const GUID& sub = GUID_NULL);
    CMediaType(const AM_MEDIA_TYPE& o);
    CMediaType(const CMediaType& o);
    CMediaType(CMediaType&& o) noexcept;
    CMediaType& operator=(const AM_MEDIA_TYPE& o);
    CMediaType& operator=(const CMediaType& o);
    CMediaType& operator=(CMediaType&& o) noexcept;
    ~CMediaType();

    // Same major type, subtype, format type and format bytes.
    bool operator==(const CMediaType& o) const;
    // True when every field that is set (not GUID_NULL) in `partial` matches this type.
    bool MatchesPartial(const AM_MEDIA_TYPE* partial) const;
    // Major type, subtype and format type all given.
    bool IsFullySpecified() const;

    void SetType(const GUID& g) { majortype = g; }
    void SetSubtype(const GUID& g) { subtype = g; }
    void SetFormatType(const GUID& g) { formattype = g; }
    void SetSampleSize(ULONG size);
    void SetVariableSize() { bFixedSizeSamples = FALSE; lSampleSize = 0; }
    void SetTemporalCompression(bool on) { bTemporalCompression = on ? TRUE : FALSE; }
    // Replaces the format block with a copy of `size` bytes (null data: zero-filled).
    bool SetFormat(const void* data, ULONG size);
    BYTE* AllocFormatBuffer(ULONG size);
    void ResetFormatBuffer();

    // Copies a fixed-layout format block out of or into pbFormat. ReadFormat gives nullopt when the
    // block is shorter than T.
    template <typename T> std::optional<T> ReadFormat() const {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!pbFormat || cbFormat < sizeof(T))
            return std::nullopt;
        T v;
        std::memcpy(&v, pbFormat, sizeof(T));
        return v;
    }
    template <typename T> bool WriteFormat(const T& v, const GUID& formatType, ULONG extraBytes = 0) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!AllocFormatBuffer(ULONG(sizeof(T)) + extraBytes))
            return false;
        std::memcpy(pbFormat, &v, sizeof(T));
        formattype = formatType;
        return true;
    }

    // Width and height of a video type (VIDEOINFOHEADER, VIDEOINFOHEADER2 or MPEG2VIDEOINFO);
    // height is the absolute value. False when the type has no bitmap header.
    bool GetVideoSize(LONG* width, LONG* height) const;
    // Average frame duration of a video type, 0 when unknown.
    REFERENCE_TIME GetAvgTimePerFrame() const;
    // The WAVEFORMATEX of an audio type.
    std::optional<WAVEFORMATEX> GetWaveFormat() const;

private:
    void Clear();
    void InitEmpty();
};

// A PCM audio type with a WAVEFORMATEX.
CMediaType MakePcmAudioType(DWORD samplesPerSec, WORD channels, WORD bitsPerSample);
// An uncompressed video type with a VIDEOINFOHEADER (subtype's four-character code or BI_RGB).
CMediaType MakeVideoInfoType(const GUID& subtype, LONG width, LONG height, WORD bitCount,
                             REFERENCE_TIME avgTimePerFrame);

} // namespace mg
