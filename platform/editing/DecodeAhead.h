// DecodeAhead: one video stream decoded on a thread of its own a few frames ahead of its reader,
// so that decoding the next picture overlaps scaling and composing the current one (the render
// engine's clip readers). The frames come out in decoding order, then S_FALSE at the end or the
// failure that ended the reading.
// Threads: Start, Next and Stop on the reader's thread. While running, the demuxer and decoder
// belong to the worker; the reader may look at the demuxer's index under DemuxLock(). After Stop
// both are the reader's again (to flush and seek).
#pragma once

#include "AvPtr.h"
#include "Decoder.h"
#include "Demuxer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace editing {

class DecodeAhead {
public:
    ~DecodeAhead() { Stop(); }
    void Start(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream);
    bool Running() const { return worker_.joinable(); }
    // The next frame moved into `frame`: S_OK, S_FALSE at the end, or the failure.
    HRESULT Next(AVFrame* frame);
    void Stop();
    std::mutex& DemuxLock() { return demuxLock_; }

private:
    struct Decoded {
        codecs::FramePtr frame;
        HRESULT hr = S_OK;
    };
    void Run(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Decoded> ready_;
    bool stop_ = false;
    std::mutex demuxLock_;
    std::thread worker_;
};

} // namespace editing
