// AheadWorker: the thread of a reader that works a few items ahead (DecodeAhead, FramesAhead),
// with the mutex and condition its queue is kept under and the stop request. Stop asks the
// worker to end, wakes it and joins it; the owner then clears its queue.
// Threads: Launch and Stop on the owner's thread; the worker waits on `changed` under `mutex`
// and leaves when `stop` is set.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace editing {

struct AheadWorker {
    ~AheadWorker() { Stop(); }
    // Stops a running worker first, then starts `run` with the stop request cleared.
    void Launch(std::function<void()> run);
    void Stop();
    bool Running() const { return thread.joinable(); }

    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::thread thread;
};

} // namespace editing
