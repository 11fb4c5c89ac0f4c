// CAsyncIo: queued reads on a worker thread.
#include "mediagraph/AsyncIo.h"

#include <chrono>

namespace mg {

CAsyncIo::CAsyncIo(CAsyncStream* stream) : stream_(stream) {}

CAsyncIo::~CAsyncIo() { Shutdown(); }

void CAsyncIo::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        exit_ = true;
    }
    workCv_.notify_all();
    doneCv_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    pending_.clear();
    done_.clear();
    exit_ = false;
}

HRESULT CAsyncIo::ReadSample(IMediaSample* sample) {
    REFERENCE_TIME start = 0, end = 0;
    if (FAILED(sample->GetTime(&start, &end)))
        return VFW_E_SAMPLE_TIME_NOT_SET;
    LONGLONG pos = start / UNITS;
    LONGLONG len = (end - start) / UNITS;
    if (pos < 0 || len < 0 || len > sample->GetSize())
        return E_INVALIDARG;
    BYTE* buf = nullptr;
    sample->GetPointer(&buf);
    LONG got = 0;
    HRESULT hr;
    {
        std::lock_guard sl(streamLock_);
        hr = stream_->Read(pos, LONG(len), buf, &got);
    }
    if (FAILED(hr))
        return hr;
    sample->SetActualDataLength(got);
    if (got < len) {
        // Short read at the end: the sample's end time tells the real length.
        REFERENCE_TIME realEnd = (pos + got) * UNITS;
        sample->SetTime(&start, &realEnd);
        return S_FALSE;
    }
    return S_OK;
}

void CAsyncIo::Worker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workCv_.wait(lock, [&] { return exit_ || (!pending_.empty() && !flushing_); });
        if (exit_)
            return;
        Item item = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        item.hr = ReadSample(item.sample);
        lock.lock();
        if (flushing_)
            item.hr = VFW_E_WRONG_STATE;
        done_.push_back(std::move(item));
        doneCv_.notify_all();
    }
}

HRESULT CAsyncIo::Request(IMediaSample* sample, DWORD_PTR user) {
    if (!sample)
        return E_POINTER;
    {
        std::lock_guard lock(mutex_);
        if (flushing_)
            return VFW_E_WRONG_STATE;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Worker(); });
            } catch (...) {
                return E_OUTOFMEMORY;
            }
        }
        pending_.push_back(Item{ComPtr<IMediaSample>(sample), user, S_OK});
    }
    workCv_.notify_one();
    return S_OK;
}

HRESULT CAsyncIo::WaitForNext(DWORD msTimeout, IMediaSample** sample, DWORD_PTR* user) {
    if (!sample || !user)
        return E_POINTER;
    *sample = nullptr;
    *user = 0;
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !done_.empty() || flushing_ || exit_; };
    if (msTimeout == 0xFFFFFFFFu)
        doneCv_.wait(lock, ready);
    else if (!doneCv_.wait_for(lock, std::chrono::milliseconds(msTimeout), ready))
        return VFW_E_TIMEOUT;
    if (done_.empty())
        return VFW_E_WRONG_STATE;
    Item item = std::move(done_.front());
    done_.pop_front();
    *sample = item.sample.Detach();
    *user = item.user;
    return item.hr;
}

HRESULT CAsyncIo::SyncReadAligned(IMediaSample* sample) {
    if (!sample)
        return E_POINTER;
    return ReadSample(sample);
}

HRESULT CAsyncIo::SyncRead(LONGLONG position, LONG length, BYTE* buffer) {
    if (!buffer && length > 0)
        return E_POINTER;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    LONG got = 0;
    std::lock_guard sl(streamLock_);
    HRESULT hr = stream_->Read(position, length, buffer, &got);
    if (FAILED(hr))
        return hr;
    return got == length ? S_OK : S_FALSE;
}

HRESULT CAsyncIo::Length(LONGLONG* total, LONGLONG* available) {
    if (!total || !available)
        return E_POINTER;
    std::lock_guard sl(streamLock_);
    return stream_->Size(total, available);
}

HRESULT CAsyncIo::BeginFlush() {
    {
        std::lock_guard lock(mutex_);
        flushing_ = true;
        for (Item& i : pending_) {
            i.hr = VFW_E_WRONG_STATE;
            done_.push_back(std::move(i));
        }
        pending_.clear();
    }
    doneCv_.notify_all();
    return S_OK;
}

HRESULT CAsyncIo::EndFlush() {
    {
        std::lock_guard lock(mutex_);
        flushing_ = false;
    }
    workCv_.notify_all();
    return S_OK;
}

} // namespace mg
