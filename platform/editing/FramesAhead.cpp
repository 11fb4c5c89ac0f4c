// The video pin's pictures made ahead on a worker thread.
#include "editing/FramesAhead.h"

#include <chrono>

namespace editing {

void FramesAhead::Start(LONGLONG count, std::size_t depth, Produce produce) {
    Stop();
    {
        std::lock_guard lock(mutex_);
        stop_ = done_ = false;
        ready_.clear();
    }
    worker_ = std::thread([this, count, depth, produce = std::move(produce)] { Run(count, depth, produce); });
}

void FramesAhead::Run(LONGLONG count, std::size_t depth, Produce produce) {
    for (LONGLONG i = 0; i < count; ++i) {
        std::vector<std::uint8_t> bytes;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || ready_.size() < depth; });
            if (stop_)
                break;
            if (!spare_.empty()) {
                bytes = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        const HRESULT hr = produce(i, bytes);
        std::lock_guard lock(mutex_);
        ready_.push_back({std::move(bytes), hr});
        changed_.notify_all();
        if (FAILED(hr))
            break;
    }
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
}

HRESULT FramesAhead::Next(std::vector<std::uint8_t>& out, const std::function<bool()>& stopRequested) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!ready_.empty()) {
            Frame frame = std::move(ready_.front());
            ready_.pop_front();
            out.swap(frame.bytes);
            if (!frame.bytes.empty())
                spare_.push_back(std::move(frame.bytes));
            changed_.notify_all();
            return frame.hr;
        }
        if (done_ || stop_)
            return S_FALSE;
        if (stopRequested && stopRequested())
            return E_ABORT;
        // Woken by each finished frame; the timeout only looks at the stop request again.
        changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void FramesAhead::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable())
        worker_.join();
    std::lock_guard lock(mutex_);
    ready_.clear();
}

} // namespace editing
