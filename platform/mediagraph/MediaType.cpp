// CMediaType and the AM_MEDIA_TYPE helpers.
#include "mediagraph/MediaType.h"

#include "core/Stream.h"

#include <cstdlib>
#include <new>

void FreeMediaType(AM_MEDIA_TYPE& mt) {
    if (mt.pbFormat)
        CoTaskMemFree(mt.pbFormat);
    mt.pbFormat = nullptr;
    mt.cbFormat = 0;
    if (mt.pUnk)
        mt.pUnk->Release();
    mt.pUnk = nullptr;
}

void DeleteMediaType(AM_MEDIA_TYPE* pmt) {
    if (!pmt)
        return;
    FreeMediaType(*pmt);
    CoTaskMemFree(pmt);
}

HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
    if (!target || !source)
        return E_POINTER;
    *target = *source;
    if (source->cbFormat && source->pbFormat) {
        target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
        if (!target->pbFormat) {
            target->cbFormat = 0;
            target->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
    } else {
        target->pbFormat = nullptr;
        target->cbFormat = 0;
    }
    if (target->pUnk)
        target->pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source) {
    auto* p = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!p)
        return nullptr;
    if (FAILED(CopyMediaType(p, source))) {
        CoTaskMemFree(p);
        return nullptr;
    }
    return p;
}

namespace mg {

void CMediaType::InitEmpty() {
    majortype = GUID_NULL;
    subtype = GUID_NULL;
    bFixedSizeSamples = TRUE;
    bTemporalCompression = FALSE;
    lSampleSize = 1;
    formattype = GUID_NULL;
    pUnk = nullptr;
    cbFormat = 0;
    pbFormat = nullptr;
}

CMediaType::CMediaType() { InitEmpty(); }

CMediaType::CMediaType(const GUID& major, const GUID& sub) {
    InitEmpty();
    majortype = major;
    subtype = sub;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& o) {
    InitEmpty();
    *this = o;
}

CMediaType::CMediaType(const CMediaType& o) : CMediaType(static_cast<const AM_MEDIA_TYPE&>(o)) {}

CMediaType::CMediaType(CMediaType&& o) noexcept {
    static_cast<AM_MEDIA_TYPE&>(*this) = o;
    o.InitEmpty();
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& o) {
    if (&o == this)
        return *this;
    AM_MEDIA_TYPE copy;
    if (FAILED(CopyMediaType(&copy, &o))) {
        Clear();
        return *this;
    }
    Clear();
    static_cast<AM_MEDIA_TYPE&>(*this) = copy;
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& o) { return *this = static_cast<const AM_MEDIA_TYPE&>(o); }

CMediaType& CMediaType::operator=(CMediaType&& o) noexcept {
    if (&o != this) {
        Clear();
        static_cast<AM_MEDIA_TYPE&>(*this) = o;
        o.InitEmpty();
    }
    return *this;
}

CMediaType::~CMediaType() { Clear(); }

void CMediaType::Clear() {
    FreeMediaType(*this);
}

bool CMediaType::operator==(const CMediaType& o) const {
    if (majortype != o.majortype || subtype != o.subtype || formattype != o.formattype || cbFormat != o.cbFormat)
        return false;
    return cbFormat == 0 || std::memcmp(pbFormat, o.pbFormat, cbFormat) == 0;
}

bool CMediaType::MatchesPartial(const AM_MEDIA_TYPE* partial) const {
    if (!partial)
        return true;
    if (partial->majortype != GUID_NULL && partial->majortype != majortype)
        return false;
    if (partial->subtype != GUID_NULL && partial->subtype != subtype)
        return false;
    if (partial->formattype != GUID_NULL) {
        if (partial->formattype != formattype || partial->cbFormat != cbFormat)
            return false;
        if (cbFormat && std::memcmp(partial->pbFormat, pbFormat, cbFormat) != 0)
            return false;
    }
    return true;
}

bool CMediaType::IsFullySpecified() const {
    return majortype != GUID_NULL && subtype != GUID_NULL && formattype != GUID_NULL;
}

void CMediaType::SetSampleSize(ULONG size) {
    if (size == 0) {
        SetVariableSize();
    } else {
        bFixedSizeSamples = TRUE;
        lSampleSize = size;
    }
}

BYTE* CMediaType::AllocFormatBuffer(ULONG size) {
    if (cbFormat == size && pbFormat)
        return pbFormat;
    auto* p = static_cast<BYTE*>(CoTaskMemAlloc(size ? size : 1));
    if (!p)
        return nullptr;
    std::memset(p, 0, size ? size : 1);
    if (pbFormat)
        CoTaskMemFree(pbFormat);
    pbFormat = p;
    cbFormat = size;
    return p;
}

void CMediaType::ResetFormatBuffer() {
    if (pbFormat)
        CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

bool CMediaType::SetFormat(const void* data, ULONG size) {
    if (!AllocFormatBuffer(size))
        return false;
    if (data && size)
        std::memcpy(pbFormat, data, size);
    return true;
}

bool CMediaType::GetVideoSize(LONG* width, LONG* height) const {
    BITMAPINFOHEADER bih{};
    if (formattype == FORMAT_VideoInfo) {
        auto v = ReadFormat<VIDEOINFOHEADER>();
        if (!v)
            return false;
        bih = v->bmiHeader;
    } else if (formattype == FORMAT_VideoInfo2 || formattype == FORMAT_MPEG2Video) {
        auto v = ReadFormat<VIDEOINFOHEADER2>();
        if (!v)
            return false;
        bih = v->bmiHeader;
    } else {
        return false;
    }
    if (width)
        *width = bih.biWidth;
    if (height)
        *height = bih.biHeight < 0 ? -bih.biHeight : bih.biHeight;
    return true;
}

REFERENCE_TIME CMediaType::GetAvgTimePerFrame() const {
    if (formattype == FORMAT_VideoInfo) {
        if (auto v = ReadFormat<VIDEOINFOHEADER>())
            return v->AvgTimePerFrame;
    } else if (formattype == FORMAT_VideoInfo2 || formattype == FORMAT_MPEG2Video) {
        if (auto v = ReadFormat<VIDEOINFOHEADER2>())
            return v->AvgTimePerFrame;
    }
    return 0;
}

std::optional<WAVEFORMATEX> CMediaType::GetWaveFormat() const {
    if (formattype != FORMAT_WaveFormatEx)
        return std::nullopt;
    return ReadFormat<WAVEFORMATEX>();
}

CMediaType MakePcmAudioType(DWORD samplesPerSec, WORD channels, WORD bitsPerSample) {
    CMediaType mt(MEDIATYPE_Audio, MEDIASUBTYPE_PCM);
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = channels;
    wfx.nSamplesPerSec = samplesPerSec;
    wfx.wBitsPerSample = bitsPerSample;
    wfx.nBlockAlign = WORD(channels * bitsPerSample / 8);
    wfx.nAvgBytesPerSec = samplesPerSec * wfx.nBlockAlign;
    wfx.cbSize = 0;
    mt.WriteFormat(wfx, FORMAT_WaveFormatEx);
    mt.SetSampleSize(wfx.nBlockAlign);
    return mt;
}

CMediaType MakeVideoInfoType(const GUID& subtype, LONG width, LONG height, WORD bitCount, REFERENCE_TIME avgTimePerFrame) {
    CMediaType mt(MEDIATYPE_Video, subtype);
    VIDEOINFOHEADER vih{};
    vih.rcSource = RECT{0, 0, width, height};
    vih.rcTarget = vih.rcSource;
    vih.AvgTimePerFrame = avgTimePerFrame;
    vih.bmiHeader = BITMAPINFOHEADER{};
    vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih.bmiHeader.biWidth = width;
    vih.bmiHeader.biHeight = height;
    vih.bmiHeader.biPlanes = 1;
    vih.bmiHeader.biBitCount = bitCount;
    bool rgb = subtype == MEDIASUBTYPE_RGB24 || subtype == MEDIASUBTYPE_RGB32 || subtype == MEDIASUBTYPE_ARGB32;
    vih.bmiHeader.biCompression = rgb ? BI_RGB : subtype.Data1;
    vih.bmiHeader.biSizeImage = DWORD(width) * DWORD(height < 0 ? -height : height) * bitCount / 8;
    vih.dwBitRate = DWORD(avgTimePerFrame > 0 ? double(vih.bmiHeader.biSizeImage) * 8 * UNITS / double(avgTimePerFrame) : 0);
    mt.WriteFormat(vih, FORMAT_VideoInfo);
    mt.SetSampleSize(vih.bmiHeader.biSizeImage);
    return mt;
}

} // namespace mg
