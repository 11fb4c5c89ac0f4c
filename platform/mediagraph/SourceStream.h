// CSourceStream: an output pin with its own streaming thread that fills and delivers samples.
//
// Threads: the thread starts when the filter pauses (Active) and is joined when it stops
// (Inactive). It calls OnThreadCreate, OnThreadStartPlay, then FillBuffer/Deliver until
// FillBuffer returns S_FALSE (end of stream: EndOfStream goes downstream), a failure
// (EC_ERRORABORT with the HRESULT, and no end of stream), or the filter stops.
// Locks: stop_ is atomic. Inactive runs under the filter lock: it sets stop_, decommits the
// allocator (so a thread blocked in GetDeliveryBuffer wakes and fails), then joins. The thread
// never takes the filter lock, so the join cannot deadlock; downstream filters are stopped first
// by the graph so a blocked Deliver returns too.
// Ownership: the CSource owns the pin; the thread is owned by the pin.
#pragma once

#include "mediagraph/BaseOutputPin.h"

#include <atomic>
#include <thread>

namespace mg {

class CSource;

class CSourceStream : public CBaseOutputPin {
public:
    CSourceStream(CSource* filter, const char16_t* name, const char16_t* id = nullptr);
    ~CSourceStream() override;

    HRESULT Active() override;
    HRESULT Inactive() override;

protected:
    // Fills one sample (data, length, times, flags). S_FALSE: no more data.
    virtual HRESULT FillBuffer(IMediaSample* sample) = 0;
    virtual HRESULT OnThreadCreate() { return S_OK; }
    virtual HRESULT OnThreadDestroy() { return S_OK; }
    virtual HRESULT OnThreadStartPlay() { return S_OK; }
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

private:
    void ThreadProc();

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace mg
