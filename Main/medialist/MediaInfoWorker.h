// MediaInfoWorker: reads the captions and thumbnails of one listing's file rows in the
// background, one row after the other, and hands each result to a sink.
//
// Threads: the list's thread calls Start, Stop and Running. Start stops any earlier run first.
// Each run has its own thread at the lowest priority, which works only on the copy of the rows it
// was given (never on the list's rows) and calls the sink from that thread; results carry the
// run's generation so the list can drop those of an older listing.
// Stopping sets the run's atomic flag, which the thread reads before each row and while waiting
// for the reading lock, and joins without dispatching any message. A thread stuck inside one read
// (a hung network mount) is waited for only up to a bound; it is then left to end by itself: it
// owns its rows, its sink and its flag through the shared run state, and once stopped it
// delivers nothing more.
#pragma once

#include "medialist/MediaInfoRead.h"

#include <chrono>
#include <memory>
#include <vector>

namespace medialist {

class MediaInfoWorker {
public:
    // Called on the worker thread; it must only queue the result for the list's thread.
    using Sink = std::function<void(MediaInfoResult)>;

    explicit MediaInfoWorker(MediaInfoFactory factory = DefaultMediaInfoFactory(),
                             MediaCache* cache = &MediaCache::Instance());
    ~MediaInfoWorker();
    MediaInfoWorker(const MediaInfoWorker&) = delete;
    MediaInfoWorker& operator=(const MediaInfoWorker&) = delete;

    void Start(std::uint64_t generation, std::vector<MediaInfoRequest> rows, Sink sink);
    // True when the thread ended within the bound (or there was none).
    bool Stop(std::chrono::milliseconds bound = std::chrono::milliseconds(2000));
    // True while the current run still has rows to read.
    bool Running() const;

private:
    struct Run;
    static void Body(std::shared_ptr<Run> run);

    MediaInfoFactory factory_;
    MediaCache* cache_;
    std::shared_ptr<Run> run_;
};

} // namespace medialist
