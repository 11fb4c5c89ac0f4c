// CGraphVideo: the graph manager's IVideoWindow and IBasicVideo2, passed to the first filter of
// the graph that answers the interface (the video renderer), as the platform's graph manager does;
// E_NOINTERFACE when the graph holds none.
// Threads: the program's thread. Ownership: a member of the graph; reference counting and
// QueryInterface go to the graph, and the filter is looked up per call.
#pragma once

#include "mediagraph/FilterInterfaces.h"
#include "mediagraph/GraphInterfaces.h"

namespace mg {

class CGraphVideo final : public IVideoWindow, public IBasicVideo2 {
public:
    explicit CGraphVideo(IFilterGraph* graph) : graph_(graph) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return graph_->QueryInterface(riid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return graph_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return graph_->Release(); }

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

private:
    template <typename I> HRESULT Find(ComPtr<I>& out);

    IFilterGraph* graph_;
};

} // namespace mg
