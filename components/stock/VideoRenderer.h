// CVideoRenderer: the stock video renderer. Takes 32-bit RGB pictures (bottom-up, as a video
// info header with a positive height describes them) and presents each at its time on the host
// video surface that IVideoWindow::put_Owner names (mediagraph/VideoSurface.h); without a
// surface the pictures are consumed at the same pace and shown nowhere.
// Threads: DoRenderSample on the upstream streaming thread; IVideoWindow on the program's
// thread. Locks: surfaceLock_ guards the owner and the surface pointer, so a surface is never
// used after put_Owner moved away from it. Ownership: the host owns the surface.
#pragma once

#include "core/Guid.h"
#include "mediagraph/MediaGraph.h"
#include "mediagraph/VideoSurface.h"

#include <mutex>
#include <vector>

namespace stock {

inline constexpr CLSID CLSID_VideoRenderer = MakeGuid("{70E102B0-5556-11CE-97C0-00AA0055595A}");

class CVideoRenderer final : public mg::CBaseRenderer, public IVideoWindow {
public:
    CVideoRenderer();
    MG_DECLARE_IUNKNOWN(mg::CBaseRenderer)

    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT SetMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT OnStopStreaming() override;

    // IVideoWindow
    STDMETHODIMP put_Owner(OAHWND owner) override;
    STDMETHODIMP get_Owner(OAHWND* owner) override;
    STDMETHODIMP put_WindowStyle(long style) override;
    STDMETHODIMP put_Visible(long visible) override;
    STDMETHODIMP get_Visible(long* visible) override;
    STDMETHODIMP put_AutoShow(long autoShow) override;
    STDMETHODIMP SetWindowPosition(long left, long top, long width, long height) override;
    STDMETHODIMP GetWindowPosition(long* left, long* top, long* width, long* height) override;
    STDMETHODIMP put_MessageDrain(OAHWND drain) override;
    STDMETHODIMP put_FullScreenMode(long fullScreen) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    std::mutex surfaceLock_;
    OAHWND owner_ = 0;
    mg::VideoSurface* surface_ = nullptr;
    long visible_ = OATRUE;
    long left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int picWidth_ = 0, picHeight_ = 0;
    bool bottomUp_ = true;
    std::vector<BYTE> rows_; // streaming thread only
};

} // namespace stock
