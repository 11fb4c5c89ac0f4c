// The background reader of a listing's media information.
#include "medialist/MediaInfoWorker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace medialist {

struct MediaInfoWorker::Run {
    std::uint64_t generation = 0;
    std::vector<MediaInfoRequest> rows;
    Sink sink;
    MediaInfoFactory factory;
    MediaCache* cache = nullptr;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended; // signalled with `done` set, under `mutex`
    bool done = false;
    std::thread thread;
};

MediaInfoWorker::MediaInfoWorker(MediaInfoFactory factory, MediaCache* cache)
    : factory_(std::move(factory)), cache_(cache) {}

MediaInfoWorker::~MediaInfoWorker() { Stop(); }

void MediaInfoWorker::Body(std::shared_ptr<Run> run) {
    // The lowest priority for this thread only (Linux gives each thread its own nice value).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    for (const MediaInfoRequest& row : run->rows) {
        if (run->stop.load())
            break;
        MediaInfoResult result;
        if (ReadMediaInfo(row, run->factory, *run->cache, &run->stop, &result) == E_ABORT)
            break;
        if (run->stop.load())
            break;
        result.generation = run->generation;
        if (run->sink)
            run->sink(std::move(result));
    }
    std::lock_guard lock(run->mutex);
    run->done = true;
    run->ended.notify_all();
}

void MediaInfoWorker::Start(std::uint64_t generation, std::vector<MediaInfoRequest> rows, Sink sink) {
    Stop();
    if (rows.empty())
        return;
    auto run = std::make_shared<Run>();
    run->generation = generation;
    run->rows = std::move(rows);
    run->sink = std::move(sink);
    run->factory = factory_;
    run->cache = cache_;
    run->thread = std::thread(&MediaInfoWorker::Body, run);
    run_ = std::move(run);
}

bool MediaInfoWorker::Stop(std::chrono::milliseconds bound) {
    if (!run_)
        return true;
    std::shared_ptr<Run> run = std::move(run_);
    run->stop.store(true);
    bool ended;
    {
        std::unique_lock lock(run->mutex);
        ended = run->ended.wait_for(lock, bound, [&] { return run->done; });
    }
    if (ended)
        run->thread.join();
    else
        run->thread.detach(); // keeps `run` alive through its own reference
    return ended;
}

bool MediaInfoWorker::Running() const {
    if (!run_)
        return false;
    std::lock_guard lock(run_->mutex);
    return !run_->done;
}

} // namespace medialist
