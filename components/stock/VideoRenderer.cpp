// The stock video renderer.
#include "VideoRenderer.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <cstring>
#include <numeric>

namespace stock {

CVideoRenderer::CVideoRenderer() : mg::CBaseRenderer(u"Video Renderer", CLSID_VideoRenderer) {}

CVideoRenderer::~CVideoRenderer() {
    sws_freeContext(sws_);
}

HRESULT CVideoRenderer::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IVideoWindow)
        return mg::GetInterface(static_cast<IVideoWindow*>(this), ppv);
    if (riid == IID_IBasicVideo || riid == IID_IBasicVideo2)
        return mg::GetInterface(static_cast<IBasicVideo2*>(this), ppv);
    return mg::CBaseRenderer::QueryInterfaceExtra(riid, ppv);
}

HRESULT CVideoRenderer::CheckMediaType(const mg::CMediaType& mt) {
    LONG w = 0, h = 0;
    return mt.majortype == MEDIATYPE_Video && (mt.subtype == MEDIASUBTYPE_RGB32 || mt.subtype == MEDIASUBTYPE_I420) &&
                   mt.GetVideoSize(&w, &h) && w > 0 && h != 0
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CVideoRenderer::SetMediaType(const mg::CMediaType& mt) {
    LONG w = 0, h = 0;
    mt.GetVideoSize(&w, &h);
    picWidth_ = int(w);
    picHeight_ = std::abs(int(h));
    i420_ = mt.subtype == MEDIASUBTYPE_I420;
    // GetVideoSize gives the absolute height; the header's sign says whether rows run upwards.
    bottomUp_ = false;
    if (!i420_) {
        if (auto vih = mt.ReadFormat<VIDEOINFOHEADER>(); vih && mt.formattype == FORMAT_VideoInfo)
            bottomUp_ = vih->bmiHeader.biHeight > 0;
        else if (auto vih2 = mt.ReadFormat<VIDEOINFOHEADER2>(); vih2 && mt.formattype == FORMAT_VideoInfo2)
            bottomUp_ = vih2->bmiHeader.biHeight > 0;
    }
    frameTime_ = mt.GetAvgTimePerFrame();
    aspectX_ = picWidth_;
    aspectY_ = picHeight_;
    if (auto vih2 = mt.ReadFormat<VIDEOINFOHEADER2>();
        vih2 && mt.formattype == FORMAT_VideoInfo2 && vih2->dwPictAspectRatioX > 0 && vih2->dwPictAspectRatioY > 0) {
        aspectX_ = long(vih2->dwPictAspectRatioX);
        aspectY_ = long(vih2->dwPictAspectRatioY);
    }
    if (const long g = std::gcd(aspectX_, aspectY_); g > 1) {
        aspectX_ /= g;
        aspectY_ /= g;
    }
    return S_OK;
}

bool CVideoRenderer::IsLate(IMediaSample* sample) {
    ComPtr<IReferenceClock> clock = Clock();
    REFERENCE_TIME start = 0, stop = 0, now = 0;
    if (!clock || State() != State_Running || FAILED(sample->GetTime(&start, &stop)) || FAILED(clock->GetTime(&now)))
        return false;
    REFERENCE_TIME frame = stop > start ? stop - start : frameTime_;
    if (frame <= 0)
        frame = 400'000;
    return now - (StartTime() + start) > frame;
}

HRESULT CVideoRenderer::DoRenderSample(IMediaSample* sample) {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    if (IsLate(sample)) {
        ++dropped_;
        return S_OK;
    }
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    // Times on the surface are positions in the file: the segment's start plus the sample's time.
    const REFERENCE_TIME time = start + Input()->SegmentStart();
    return i420_ ? PresentI420(sample, data, time) : PresentRgb(sample, data, time);
}

HRESULT CVideoRenderer::PresentRgb(IMediaSample* sample, const BYTE* data, REFERENCE_TIME time) {
    const std::size_t stride = std::size_t(picWidth_) * 4;
    if (std::size_t(sample->GetActualDataLength()) < stride * std::size_t(picHeight_))
        return S_OK; // a short picture is skipped
    mg::VideoFrame frame{picWidth_, picHeight_, int(stride), data, time};
    if (bottomUp_) {
        rows_.resize(stride * std::size_t(picHeight_));
        for (int y = 0; y < picHeight_; ++y)
            std::memcpy(rows_.data() + std::size_t(y) * stride, data + std::size_t(picHeight_ - 1 - y) * stride,
                        stride);
        frame.pixels = rows_.data();
    }
    std::lock_guard lock(surfaceLock_);
    if (surface_ && visible_ != OAFALSE)
        surface_->Present(frame);
    return S_OK;
}

HRESULT CVideoRenderer::PresentI420(IMediaSample* sample, const BYTE* data, REFERENCE_TIME time) {
    const int cw = (picWidth_ + 1) / 2, ch = (picHeight_ + 1) / 2;
    const std::size_t luma = std::size_t(picWidth_) * std::size_t(picHeight_);
    const std::size_t chroma = std::size_t(cw) * std::size_t(ch);
    if (std::size_t(sample->GetActualDataLength()) < luma + 2 * chroma)
        return S_OK; // a short picture is skipped
    int w = picWidth_, h = picHeight_, left = 0, top = 0;
    {
        std::lock_guard lock(surfaceLock_);
        if (!surface_ || visible_ == OAFALSE)
            return S_OK; // shown nowhere: nothing to convert
        if (destWidth_ > 0 && destHeight_ > 0) {
            w = int(destWidth_);
            h = int(destHeight_);
            left = int(destLeft_);
            top = int(destTop_);
        } else if (width_ > 0 && height_ > 0) {
            w = int(width_);
            h = int(height_);
        }
    }
    sws_ = sws_getCachedContext(sws_, picWidth_, picHeight_, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_BGRA,
                                w == picWidth_ && h == picHeight_ ? SWS_POINT : SWS_BILINEAR, nullptr, nullptr,
                                nullptr);
    if (!sws_)
        return E_OUTOFMEMORY;
    const std::size_t stride = std::size_t(w) * 4;
    rows_.resize(stride * std::size_t(h));
    const uint8_t* planes[3] = {data, data + luma, data + luma + chroma};
    const int strides[3] = {picWidth_, cw, cw};
    uint8_t* dst[1] = {rows_.data()};
    const int dstStride[1] = {int(stride)};
    sws_scale(sws_, planes, strides, 0, picHeight_, dst, dstStride);
    mg::VideoFrame frame{w, h, int(stride), rows_.data(), time, left, top};
    std::lock_guard lock(surfaceLock_);
    if (surface_ && visible_ != OAFALSE)
        surface_->Present(frame);
    return S_OK;
}

HRESULT CVideoRenderer::OnStopStreaming() {
    std::lock_guard lock(surfaceLock_);
    if (surface_)
        surface_->Clear();
    return S_OK;
}

STDMETHODIMP CVideoRenderer::put_Owner(OAHWND owner) {
    std::lock_guard lock(surfaceLock_);
    if (surface_ && owner != owner_)
        surface_->Clear();
    owner_ = owner;
    surface_ = owner ? mg::FindVideoSurface(owner) : nullptr;
    if (surface_) {
        if (width_ > 0 && height_ > 0)
            surface_->Place(int(left_), int(top_), int(width_), int(height_));
        surface_->Show(visible_ != OAFALSE);
    }
    return S_OK;
}
STDMETHODIMP CVideoRenderer::get_Owner(OAHWND* owner) {
    if (!owner)
        return E_POINTER;
    std::lock_guard lock(surfaceLock_);
    *owner = owner_;
    return S_OK;
}
STDMETHODIMP CVideoRenderer::put_WindowStyle(long) {
    return S_OK;
}
STDMETHODIMP CVideoRenderer::put_Visible(long visible) {
    std::lock_guard lock(surfaceLock_);
    visible_ = visible;
    if (surface_)
        surface_->Show(visible != OAFALSE);
    return S_OK;
}
STDMETHODIMP CVideoRenderer::get_Visible(long* visible) {
    if (!visible)
        return E_POINTER;
    std::lock_guard lock(surfaceLock_);
    *visible = visible_;
    return S_OK;
}
STDMETHODIMP CVideoRenderer::put_AutoShow(long) {
    return S_OK;
}
STDMETHODIMP CVideoRenderer::SetWindowPosition(long left, long top, long width, long height) {
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    std::lock_guard lock(surfaceLock_);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (surface_)
        surface_->Place(int(left), int(top), int(width), int(height));
    return S_OK;
}
STDMETHODIMP CVideoRenderer::GetWindowPosition(long* left, long* top, long* width, long* height) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    std::lock_guard lock(surfaceLock_);
    *left = left_;
    *top = top_;
    *width = width_;
    *height = height_;
    return S_OK;
}
STDMETHODIMP CVideoRenderer::put_MessageDrain(OAHWND) {
    return S_OK;
}
STDMETHODIMP CVideoRenderer::put_FullScreenMode(long fullScreen) {
    return fullScreen == OAFALSE ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CVideoRenderer::get_AvgTimePerFrame(REFTIME* seconds) {
    if (!seconds)
        return E_POINTER;
    *seconds = double(frameTime_) / 10'000'000.0;
    return S_OK;
}
STDMETHODIMP CVideoRenderer::get_BitRate(long* bitRate) {
    if (!bitRate)
        return E_POINTER;
    *bitRate = 0;
    return S_OK;
}
STDMETHODIMP CVideoRenderer::get_SourceWidth(long* width) {
    if (!width)
        return E_POINTER;
    *width = picWidth_;
    return Input()->IsConnected() ? S_OK : VFW_E_NOT_CONNECTED;
}
STDMETHODIMP CVideoRenderer::get_SourceHeight(long* height) {
    if (!height)
        return E_POINTER;
    *height = picHeight_;
    return Input()->IsConnected() ? S_OK : VFW_E_NOT_CONNECTED;
}
STDMETHODIMP CVideoRenderer::GetVideoSize(long* width, long* height) {
    if (!width || !height)
        return E_POINTER;
    *width = picWidth_;
    *height = picHeight_;
    return Input()->IsConnected() ? S_OK : VFW_E_NOT_CONNECTED;
}
STDMETHODIMP CVideoRenderer::SetDestinationPosition(long left, long top, long width, long height) {
    if (width <= 0 || height <= 0)
        return E_INVALIDARG;
    std::lock_guard lock(surfaceLock_);
    destLeft_ = left;
    destTop_ = top;
    destWidth_ = width;
    destHeight_ = height;
    return S_OK;
}
STDMETHODIMP CVideoRenderer::GetDestinationPosition(long* left, long* top, long* width, long* height) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    std::lock_guard lock(surfaceLock_);
    const bool set = destWidth_ > 0;
    *left = set ? destLeft_ : 0;
    *top = set ? destTop_ : 0;
    *width = set ? destWidth_ : (width_ > 0 ? width_ : picWidth_);
    *height = set ? destHeight_ : (height_ > 0 ? height_ : picHeight_);
    return S_OK;
}
STDMETHODIMP CVideoRenderer::GetCurrentImage(long*, long*) {
    return E_NOTIMPL;
}
STDMETHODIMP CVideoRenderer::GetPreferredAspectRatio(long* x, long* y) {
    if (!x || !y)
        return E_POINTER;
    if (!Input()->IsConnected() || aspectX_ <= 0 || aspectY_ <= 0)
        return VFW_E_NOT_CONNECTED;
    *x = aspectX_;
    *y = aspectY_;
    return S_OK;
}

} // namespace stock
