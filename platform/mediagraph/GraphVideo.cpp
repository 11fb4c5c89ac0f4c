// The graph manager's video window and basic video, passed to the video renderer.
#include "mediagraph/GraphVideo.h"

namespace mg {

template <typename I> HRESULT CGraphVideo::Find(ComPtr<I>& out) {
    ComPtr<IEnumFilters> list;
    if (FAILED(graph_->EnumFilters(list.GetAddressOf())) || !list)
        return E_NOINTERFACE;
    IBaseFilter* f = nullptr;
    while (list->Next(1, &f, nullptr) == S_OK) {
        ComPtr<IBaseFilter> filter = ComPtr<IBaseFilter>::Attach(f);
        if (SUCCEEDED(filter->QueryInterface(I::kIID, out.GetVoidAddress())) && out)
            return S_OK;
    }
    return E_NOINTERFACE;
}

#define MG_VIDEO_PASS(Interface, call) \
    ComPtr<Interface> target;          \
    HRESULT hr = Find(target);         \
    return FAILED(hr) ? hr : target->call

STDMETHODIMP CGraphVideo::put_Owner(OAHWND owner) { MG_VIDEO_PASS(IVideoWindow, put_Owner(owner)); }
STDMETHODIMP CGraphVideo::get_Owner(OAHWND* owner) { MG_VIDEO_PASS(IVideoWindow, get_Owner(owner)); }
STDMETHODIMP CGraphVideo::put_WindowStyle(long style) { MG_VIDEO_PASS(IVideoWindow, put_WindowStyle(style)); }
STDMETHODIMP CGraphVideo::put_Visible(long visible) { MG_VIDEO_PASS(IVideoWindow, put_Visible(visible)); }
STDMETHODIMP CGraphVideo::get_Visible(long* visible) { MG_VIDEO_PASS(IVideoWindow, get_Visible(visible)); }
STDMETHODIMP CGraphVideo::put_AutoShow(long autoShow) { MG_VIDEO_PASS(IVideoWindow, put_AutoShow(autoShow)); }
STDMETHODIMP CGraphVideo::SetWindowPosition(long left, long top, long width, long height) {
    MG_VIDEO_PASS(IVideoWindow, SetWindowPosition(left, top, width, height));
}
STDMETHODIMP CGraphVideo::GetWindowPosition(long* left, long* top, long* width, long* height) {
    MG_VIDEO_PASS(IVideoWindow, GetWindowPosition(left, top, width, height));
}
STDMETHODIMP CGraphVideo::put_MessageDrain(OAHWND drain) { MG_VIDEO_PASS(IVideoWindow, put_MessageDrain(drain)); }
STDMETHODIMP CGraphVideo::put_FullScreenMode(long fullScreen) {
    MG_VIDEO_PASS(IVideoWindow, put_FullScreenMode(fullScreen));
}

STDMETHODIMP CGraphVideo::get_AvgTimePerFrame(REFTIME* seconds) {
    MG_VIDEO_PASS(IBasicVideo2, get_AvgTimePerFrame(seconds));
}
STDMETHODIMP CGraphVideo::get_BitRate(long* bitRate) { MG_VIDEO_PASS(IBasicVideo2, get_BitRate(bitRate)); }
STDMETHODIMP CGraphVideo::get_SourceWidth(long* width) { MG_VIDEO_PASS(IBasicVideo2, get_SourceWidth(width)); }
STDMETHODIMP CGraphVideo::get_SourceHeight(long* height) { MG_VIDEO_PASS(IBasicVideo2, get_SourceHeight(height)); }
STDMETHODIMP CGraphVideo::GetVideoSize(long* width, long* height) {
    MG_VIDEO_PASS(IBasicVideo2, GetVideoSize(width, height));
}
STDMETHODIMP CGraphVideo::SetDestinationPosition(long left, long top, long width, long height) {
    MG_VIDEO_PASS(IBasicVideo2, SetDestinationPosition(left, top, width, height));
}
STDMETHODIMP CGraphVideo::GetDestinationPosition(long* left, long* top, long* width, long* height) {
    MG_VIDEO_PASS(IBasicVideo2, GetDestinationPosition(left, top, width, height));
}
STDMETHODIMP CGraphVideo::GetCurrentImage(long* size, long* image) {
    MG_VIDEO_PASS(IBasicVideo2, GetCurrentImage(size, image));
}
STDMETHODIMP CGraphVideo::GetPreferredAspectRatio(long* x, long* y) {
    MG_VIDEO_PASS(IBasicVideo2, GetPreferredAspectRatio(x, y));
}

#undef MG_VIDEO_PASS

} // namespace mg
