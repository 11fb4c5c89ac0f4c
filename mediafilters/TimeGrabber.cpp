// CTimeGrabber: remembers the time stamps of the samples that pass.
#include "TimeGrabber.h"

namespace wexbridge {

CTimeGrabber::CTimeGrabber() : mg::CTransInPlaceFilter(u"Time Grabber", CLSID_TimeGrabber) {}

HRESULT CTimeGrabber::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_ITimeGrabber)
        return mg::GetInterface(static_cast<ITimeGrabber*>(this), ppv);
    return mg::CTransInPlaceFilter::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CTimeGrabber::GetTime(REFERENCE_TIME* time) {
    if (!time)
        return E_POINTER;
    *time = start_.load(std::memory_order_acquire);
    return S_OK;
}

HRESULT CTimeGrabber::CheckInputType(const mg::CMediaType&) {
    return S_OK;
}

HRESULT CTimeGrabber::Transform(IMediaSample* sample) {
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT hr = sample->GetTime(&start, &stop);
    if (hr == S_OK || hr == VFW_S_NO_STOP_TIME) {
        start_.store(start, std::memory_order_release);
        if (hr == S_OK)
            stop_.store(stop, std::memory_order_release);
    }
    return S_OK;
}

} // namespace wexbridge
