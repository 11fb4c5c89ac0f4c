// CVideoRenderer: the stock video renderer. Takes 32-bit RGB pictures (bottom-up, as a video
// info header with a positive height describes them) or I420 pictures and presents each at its
// time on the host video surface that IVideoWindow::put_Owner names (mediagraph/VideoSurface.h);
// without a surface the pictures are consumed at the same pace and shown nowhere.
// I420 pictures are converted and scaled once, straight to the destination size that
// IBasicVideo::SetDestinationPosition set (else the window's size, else their own). With a clock,
// a picture late by more than one frame is dropped; early ones wait (the renderer base).
// Threads: DoRenderSample on the upstream streaming thread; IVideoWindow and IBasicVideo on the
// program's thread. Locks: surfaceLock_ guards the owner, the surface pointer and the window
// and destination rectangles, so a surface is never used after put_Owner moved away from it.
// Ownership: the host owns the surface.
#pragma once

#include "core/Guid.h"
#include "mediagraph/MediaGraph.h"
#include "mediagraph/VideoSurface.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct SwsContext;

namespace stock {

inline constexpr CLSID CLSID_VideoRenderer = MakeGuid("{70E102B0-5556-11CE-97C0-00AA0055595A}");

class CVideoRenderer final : public mg::CBaseRenderer, public IVideoWindow, public IBasicVideo2 {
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

    // IBasicVideo2
    STDMETHODIMP get_AvgTimePerFrame(REFTIME* seconds) override;
    STDMETHODIMP get_BitRate(long* bitRate) override;
    STDMETHODIMP get_SourceWidth(long* width) override;
    STDMETHODIMP get_SourceHeight(long* height) override;
    STDMETHODIMP GetVideoSize(long* width, long* height) override;
    STDMETHODIMP SetDestinationPosition(long left, long top, long width, long height) override;
    STDMETHODIMP GetDestinationPosition(long* left, long* top, long* width, long* height) override;
    STDMETHODIMP GetCurrentImage(long* size, long* image) override;
    STDMETHODIMP GetPreferredAspectRatio(long* x, long* y) override;

    // Pictures dropped because they came late, since streaming started.
    long DroppedFrames() const { return dropped_.load(); }

protected:
    ~CVideoRenderer() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    // True when the picture's time lies more than one frame behind the clock.
    bool IsLate(IMediaSample* sample);
    HRESULT PresentRgb(IMediaSample* sample, const BYTE* data, REFERENCE_TIME time);
    HRESULT PresentI420(IMediaSample* sample, const BYTE* data, REFERENCE_TIME time);

    std::mutex surfaceLock_;
    OAHWND owner_ = 0;
    mg::VideoSurface* surface_ = nullptr;
    long visible_ = OATRUE;
    long left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    long destLeft_ = 0, destTop_ = 0, destWidth_ = 0, destHeight_ = 0; // width 0: not set
    // Set by the connection (control thread, before streaming):
    int picWidth_ = 0, picHeight_ = 0;
    bool bottomUp_ = true;
    bool i420_ = false;
    long aspectX_ = 0, aspectY_ = 0;
    REFERENCE_TIME frameTime_ = 0;
    std::atomic<long> dropped_{0};
    // Streaming thread only:
    std::vector<BYTE> rows_;
    SwsContext* sws_ = nullptr;
    int swsWidth_ = 0, swsHeight_ = 0;
};

} // namespace stock
