// A graph stand-in that only collects the events its filters post.
#pragma once

#include "mediagraph/MediaGraph.h"

#include <mutex>
#include <vector>

namespace readertest {

class EventGraph : public core::ComObject<IFilterGraph, IMediaEventSink> {
public:
    STDMETHODIMP AddFilter(IBaseFilter* f, LPCWSTR name) override { return f->JoinFilterGraph(this, name); }
    STDMETHODIMP RemoveFilter(IBaseFilter* f) override { return f->JoinFilterGraph(nullptr, nullptr); }
    STDMETHODIMP EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* mt) override { return out->Connect(in, mt); }
    STDMETHODIMP Reconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin* p) override { return p->Disconnect(); }
    STDMETHODIMP SetDefaultSyncSource() override { return S_OK; }
    STDMETHODIMP Notify(long code, LONG_PTR p1, LONG_PTR p2) override {
        std::lock_guard lock(m);
        events.emplace_back(code, p1);
        seconds.push_back(p2);
        return S_OK;
    }
    int Count(long code) {
        std::lock_guard lock(m);
        int n = 0;
        for (auto& e : events)
            n += e.first == code;
        return n;
    }
    std::mutex m;
    std::vector<std::pair<long, LONG_PTR>> events;
    std::vector<LONG_PTR> seconds; // each event's second parameter

};

} // namespace readertest
