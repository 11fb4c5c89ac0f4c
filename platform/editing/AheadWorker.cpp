// The worker thread of the readers that work ahead.
#include "editing/AheadWorker.h"

namespace editing {

void AheadWorker::Launch(std::function<void()> run) {
    Stop();
    {
        std::lock_guard lock(mutex);
        stop = false;
    }
    thread = std::thread(std::move(run));
}

void AheadWorker::Stop() {
    {
        std::lock_guard lock(mutex);
        stop = true;
        changed.notify_all();
    }
    if (thread.joinable())
        thread.join();
}

} // namespace editing
