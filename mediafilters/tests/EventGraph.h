// A stand-in graph for the tests: filters joined to it post their events here.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/MediaGraph.h"

#include <mutex>
#include <vector>

namespace wbtest {

class CEventGraph : public core::ComObject<IFilterGraph, IMediaEventSink> {
public:
    STDMETHODIMP AddFilter(IBaseFilter*, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveFilter(IBaseFilter*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP Reconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDefaultSyncSource() override { return E_NOTIMPL; }
    STDMETHODIMP Notify(long code, LONG_PTR p1, LONG_PTR) override {
        std::lock_guard lock(lock_);
        events_.push_back({code, HRESULT(p1)});
        return S_OK;
    }
    bool Has(long code) {
        std::lock_guard lock(lock_);
        for (auto& e : events_)
            if (e.first == code)
                return true;
        return false;
    }

private:
    std::mutex lock_;
    std::vector<std::pair<long, HRESULT>> events_;
};

} // namespace wbtest
