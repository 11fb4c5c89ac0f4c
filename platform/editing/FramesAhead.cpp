// The video pin's pictures made ahead on a worker thread.
#include "editing/FramesAhead.h"

#include <chrono>

namespace editing {

void FramesAhead::Start(LONGLONG count, std::size_t depth, Produce produce) {
    Stop();
    {
        std::lock_guard lock(worker_.mutex);
        done_ = false;
    }
    worker_.Launch([this, count, depth, produce = std::move(produce)] { Run(count, depth, produce); });
}

void FramesAhead::Run(LONGLONG count, std::size_t depth, Produce produce) {
    for (LONGLONG i = 0; i < count; ++i) {
        std::vector<std::uint8_t> bytes;
        {
            std::unique_lock lock(worker_.mutex);
            worker_.changed.wait(lock, [&] { return worker_.stop || ready_.size() < depth; });
            if (worker_.stop)
                break;
            if (!spare_.empty()) {
                bytes = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        const HRESULT hr = produce(i, bytes);
        std::lock_guard lock(worker_.mutex);
        ready_.push_back({std::move(bytes), hr});
        worker_.changed.notify_all();
        if (FAILED(hr))
            break;
    }
    std::lock_guard lock(worker_.mutex);
    done_ = true;
    worker_.changed.notify_all();
}

HRESULT FramesAhead::Next(std::vector<std::uint8_t>& out, const std::function<bool()>& stopRequested) {
    std::unique_lock lock(worker_.mutex);
    for (;;) {
        if (!ready_.empty()) {
            Frame frame = std::move(ready_.front());
            ready_.pop_front();
            out.swap(frame.bytes);
            if (!frame.bytes.empty())
                spare_.push_back(std::move(frame.bytes));
            worker_.changed.notify_all();
            return frame.hr;
        }
        if (done_ || worker_.stop)
            return S_FALSE;
        if (stopRequested && stopRequested())
            return E_ABORT;
        // Woken by each finished frame; the timeout only looks at the stop request again.
        worker_.changed.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void FramesAhead::Stop() {
    worker_.Stop();
    std::lock_guard lock(worker_.mutex);
    ready_.clear();
}

} // namespace editing
