// The stock video renderer.
#include "VideoRenderer.h"

#include <cstdlib>
#include <cstring>

namespace stock {

CVideoRenderer::CVideoRenderer() : mg::CBaseRenderer(u"Video Renderer", CLSID_VideoRenderer) {}

HRESULT CVideoRenderer::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IVideoWindow)
        return mg::GetInterface(static_cast<IVideoWindow*>(this), ppv);
    return mg::CBaseRenderer::QueryInterfaceExtra(riid, ppv);
}

HRESULT CVideoRenderer::CheckMediaType(const mg::CMediaType& mt) {
    LONG w = 0, h = 0;
    return mt.majortype == MEDIATYPE_Video && mt.subtype == MEDIASUBTYPE_RGB32 && mt.GetVideoSize(&w, &h) &&
                   w > 0 && h != 0
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CVideoRenderer::SetMediaType(const mg::CMediaType& mt) {
    LONG w = 0, h = 0;
    mt.GetVideoSize(&w, &h);
    picWidth_ = int(w);
    picHeight_ = std::abs(int(h));
    bottomUp_ = h > 0;
    return S_OK;
}

HRESULT CVideoRenderer::DoRenderSample(IMediaSample* sample) {
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    const std::size_t stride = std::size_t(picWidth_) * 4;
    if (std::size_t(sample->GetActualDataLength()) < stride * std::size_t(picHeight_))
        return S_OK; // a short picture is skipped
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    mg::VideoFrame frame{picWidth_, picHeight_, int(stride), data, start};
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

} // namespace stock
