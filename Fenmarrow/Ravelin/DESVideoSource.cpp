// CDESVideoSource: the detector's opening sequence and the film-strip picture.
#include "DESVideoSource.h"

#include "ClipPictures.h"
#include "ServerClasses.h"

#include "com/Com.h"
#include "mediagraph/MediaType.h"

#include <cmath>
#include <cstring>
#include <vector>

HRESULT CDESVideoSource::OpenFile(BSTR bstrFilename) {
    std::string name = core::BstrToUtf8(bstrFilename);
    if (name != file_) {
        detector_.Reset();
        cache_.Forget();
    }
    file_ = std::move(name);
    return S_OK;
}

HRESULT CDESVideoSource::SetStreamLength(double fStreamLength) {
    length_ = fStreamLength;
    return S_OK;
}

HRESULT CDESVideoSource::OpenDetector() {
    editing::RegisterEditingClasses(); // the editing services are loaded with this library
    ComPtr<IMediaDet> det;
    HRESULT hr =
        CoCreateInstance(CLSID_MediaDet, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaDet, det.GetVoidAddress());
    if (FAILED(hr))
        return hr;
    core::Bstr name = core::Bstr::FromUtf8(file_);
    if (FAILED(hr = det->put_Filename(name)))
        return hr;
    long streams = 0;
    if (FAILED(hr = det->get_OutputStreams(&streams)))
        return hr;
    long width = 0, height = 0, video = -1;
    bool audio = false;
    for (long i = 0; i < streams; ++i) {
        if (FAILED(hr = det->put_CurrentStream(i)))
            return hr;
        AM_MEDIA_TYPE mt{};
        if (FAILED(hr = det->get_StreamMediaType(&mt)))
            return hr;
        if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER) && mt.pbFormat) {
            VIDEOINFOHEADER vih;
            std::memcpy(&vih, mt.pbFormat, sizeof vih);
            width = vih.bmiHeader.biWidth;
            height = vih.bmiHeader.biHeight;
            if (video < 0)
                video = i;
        }
        if (mt.majortype == MEDIATYPE_Audio)
            audio = true;
        FreeMediaType(mt);
    }
    if (video < 0)
        return E_FAIL;
    double length = 0;
    if (FAILED(hr = det->get_StreamLength(&length)))
        return hr;
    videoWidth_ = width;
    videoHeight_ = height;
    videoStream_ = video;
    hasAudio_ = audio;
    length_ = length;
    detector_ = std::move(det);
    return S_OK;
}

HRESULT CDESVideoSource::GetStreamTypes(ULONG* pnStreamTypes) {
    if (!pnStreamTypes)
        return E_POINTER;
    if (!detector_)
        if (HRESULT hr = OpenDetector(); FAILED(hr))
            return hr;
    *pnStreamTypes = RAVELIN_STREAM_VIDEO | (hasAudio_ ? RAVELIN_STREAM_AUDIO : 0);
    return S_OK;
}

HRESULT CDESVideoSource::GetDuration(LONGLONG* pnDuration) {
    if (!pnDuration)
        return E_POINTER;
    if (length_ == -1.0 && !detector_)
        if (HRESULT hr = OpenDetector(); FAILED(hr))
            return hr;
    *pnDuration = LONGLONG(std::trunc(length_ * 10'000'000.0));
    return S_OK;
}

QImage CDESVideoSource::Frame(LONGLONG time, int width, int height) {
    if (FAILED(detector_->put_CurrentStream(videoStream_)))
        return {};
    const double seconds = double(time) / 10'000'000.0;
    long size = 0;
    if (FAILED(detector_->GetBitmapBits(seconds, &size, nullptr, width, height)) || size < 40)
        return {};
    std::vector<char> bits(static_cast<std::size_t>(size));
    if (FAILED(detector_->GetBitmapBits(seconds, &size, bits.data(), width, height)))
        return {};
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, bits.data(), sizeof bih);
    const long stride = (long(width) * 3 + 3) & ~3L;
    if (bih.biWidth != width || bih.biHeight != height || bih.biBitCount != 24 || 40 + stride * height > size)
        return {};
    QImage frame(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(bits.data() + 40 + stride * (height - 1 - y));
        auto* out = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return frame;
}

HRESULT CDESVideoSource::GetBitmap(LONGLONG nBegin, LONGLONG nEnd, long nWidth, long nHeight,
                                   VARIANT_BOOL vbSelected, long nOverlap, IPicture** ppPicture) {
    const ravelin::PictureKey key{nBegin, nEnd, nWidth, nHeight, vbSelected, nOverlap};
    if (HRESULT hr = CachedPicture(key, ppPicture); hr != S_FALSE)
        return hr;
    if (!detector_)
        if (HRESULT hr = OpenDetector(); FAILED(hr))
            return hr;
    auto frames = [this](LONGLONG t, int w, int h) { return Frame(t, w, h); };
    return StoreAndWrap(key,
                        ravelin::DrawFilmStrip(frames, nBegin, nEnd, int(nWidth), int(nHeight),
                                               int(videoWidth_), int(videoHeight_),
                                               vbSelected == VARIANT_TRUE, int(nOverlap)),
                        ppPicture);
}

HRESULT CDESVideoSource::Duplicate(ITimelineSource** ppDuplicateSource) {
    if (!ppDuplicateSource)
        return E_POINTER;
    *ppDuplicateSource = nullptr;
    ComPtr<ITimelineSource> copy;
    HRESULT hr = ravelin::CreateServerObject(CLSID_DESVideoSource, copy);
    if (FAILED(hr))
        return hr;
    ComPtr<IDESVideoSource> setup;
    if (FAILED(hr = copy->QueryInterface(IID_IDESVideoSource, setup.GetVoidAddress())))
        return hr;
    setup->SetStreamLength(length_);
    core::Bstr name = core::Bstr::FromUtf8(file_);
    setup->OpenFile(name);
    return FinishDuplicate(std::move(copy), ppDuplicateSource);
}

HRESULT CDESVideoSource::SupportsTransitions(VARIANT_BOOL* pbSupportsTransitions) {
    if (!pbSupportsTransitions)
        return E_POINTER;
    *pbSupportsTransitions = 1;
    return S_OK;
}
