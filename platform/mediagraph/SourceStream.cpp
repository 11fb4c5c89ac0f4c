// CSourceStream: the streaming thread of a push source pin.
#include "mediagraph/SourceStream.h"

#include "mediagraph/Source.h"

namespace mg {

CSourceStream::CSourceStream(CSource* filter, const char16_t* name, const char16_t* id)
    : CBaseOutputPin(filter, name, id ? id : name) {}

CSourceStream::~CSourceStream() {
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

HRESULT CSourceStream::Active() {
    HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr))
        return hr;
    if (thread_.joinable())
        thread_.join();
    stop_.store(false, std::memory_order_release);
    try {
        thread_ = std::thread([this] { ThreadProc(); });
    } catch (...) {
        CBaseOutputPin::Inactive();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CSourceStream::Inactive() {
    stop_.store(true, std::memory_order_release);
    HRESULT hr = CBaseOutputPin::Inactive();
    if (thread_.joinable())
        thread_.join();
    return hr;
}

void CSourceStream::ThreadProc() {
    HRESULT hr = OnThreadCreate();
    if (SUCCEEDED(hr))
        hr = OnThreadStartPlay();
    if (FAILED(hr)) {
        if (!StopRequested())
            filter_->NotifyEvent(EC_ERRORABORT, hr, 0);
        OnThreadDestroy();
        return;
    }
    while (!StopRequested()) {
        ComPtr<IMediaSample> sample;
        hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
        if (FAILED(hr))
            break; // decommitted: the filter is stopping
        hr = FillBuffer(sample);
        if (hr == S_OK) {
            hr = Deliver(sample);
            if (hr != S_OK)
                break; // downstream is flushing, stopping or has failed (and said so itself)
        } else if (hr == S_FALSE) {
            sample = nullptr;
            DeliverEndOfStream();
            break;
        } else {
            sample = nullptr;
            // No end of stream after a failure: the renderers must not report completion.
            if (!StopRequested())
                filter_->NotifyEvent(EC_ERRORABORT, hr, 0);
            break;
        }
    }
    OnThreadDestroy();
}

} // namespace mg
