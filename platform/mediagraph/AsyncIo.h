// CAsyncIo: the worker of an asynchronous reader. Requests (a sample and a user value) are
// queued, read in order on the worker thread and handed back by WaitForNext.
//
// Threads: Request/WaitForNext/BeginFlush/EndFlush from the downstream filter's threads; one
// worker thread, started at the first request and joined by Shutdown (or the destructor).
// Locks: mutex_ guards the queues and flags; streamLock_ serialises stream access between the
// worker and SyncRead. Never held while calling out of the reader.
// Flush: BeginFlush completes every queued request with VFW_E_WRONG_STATE and makes new requests
// and waits fail at once until EndFlush.
#pragma once

#include "mediagraph/AsyncStream.h"
#include "mediagraph/FilterInterfaces.h"
#include "core/ComPtr.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace mg {

class CAsyncIo {
public:
    explicit CAsyncIo(CAsyncStream* stream);
    ~CAsyncIo();

    HRESULT Request(IMediaSample* sample, DWORD_PTR user);
    HRESULT WaitForNext(DWORD msTimeout, IMediaSample** sample, DWORD_PTR* user);
    // Reads into the sample at its times' byte range; sets its actual length.
    HRESULT SyncReadAligned(IMediaSample* sample);
    HRESULT SyncRead(LONGLONG position, LONG length, BYTE* buffer);
    HRESULT Length(LONGLONG* total, LONGLONG* available);
    HRESULT BeginFlush();
    HRESULT EndFlush();
    void Shutdown();

private:
    struct Item {
        ComPtr<IMediaSample> sample;
        DWORD_PTR user = 0;
        HRESULT hr = S_OK;
    };
    void Worker();
    HRESULT ReadSample(IMediaSample* sample);

    CAsyncStream* stream_;
    std::mutex streamLock_;
    std::mutex mutex_;
    std::condition_variable workCv_, doneCv_;
    std::deque<Item> pending_, done_;
    bool flushing_ = false;
    bool exit_ = false;
    std::thread thread_;
};

} // namespace mg
