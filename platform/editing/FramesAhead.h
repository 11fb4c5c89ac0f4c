// FramesAhead: the video pin's pictures made on a worker thread a few frames ahead of the
// streaming thread, so that decoding and composing the next pictures overlap the delivery (and
// the encoding downstream) of the current one. Frames come out in order; a failure of the
// producer is handed out in its frame's place and ends the run.
// Threads: Start and Stop on the pin's streaming thread (or its owner when it is gone), Next on
// the streaming thread; the producer runs on the worker only, so what it uses needs no lock of
// its own. The queue is under the mutex.
#pragma once

#include "com/Com.h"
#include "editing/AheadWorker.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace editing {

class FramesAhead {
public:
    // Makes frame `index` into `out` (sized by the producer).
    using Produce = std::function<HRESULT(LONGLONG index, std::vector<std::uint8_t>& out)>;

    ~FramesAhead() { Stop(); }
    // Starts making frames 0 .. count-1, at most `depth` ahead of Next.
    void Start(LONGLONG count, std::size_t depth, Produce produce);
    // The next frame's bytes swapped into `out`: S_OK, the producer's failure, S_FALSE after the
    // last frame, or E_ABORT when `stopRequested` turns true while waiting.
    HRESULT Next(std::vector<std::uint8_t>& out, const std::function<bool()>& stopRequested);
    // Ends the worker (a frame being made is finished first) and drops what is queued.
    void Stop();

private:
    struct Frame {
        std::vector<std::uint8_t> bytes;
        HRESULT hr = S_OK;
    };
    void Run(LONGLONG count, std::size_t depth, Produce produce);

    std::deque<Frame> ready_;
    std::vector<std::vector<std::uint8_t>> spare_; // buffers handed back by Next, reused
    bool done_ = false;
    AheadWorker worker_; // last: stopped before the queue goes
};

} // namespace editing
