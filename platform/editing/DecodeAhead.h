// DecodeAhead: one video stream decoded on a thread of its own a few frames ahead of its reader,
// so that decoding the next pictures overlaps composing the current one (the render engine's
// clip readers). Each decoded frame may also be turned into the picture the reader will show
// (its conversion to the composition's size and format) on the same thread. The frames come out
// in decoding order, then S_FALSE at the end or the failure that ended the reading.
// Threads: Start, Next and Stop on the reader's thread. While running, the demuxer and decoder
// belong to the worker; the reader may look at the demuxer's index under DemuxLock(). After Stop
// both are the reader's again (to flush and seek).
#pragma once

#include "AvPtr.h"
#include "Decoder.h"
#include "Demuxer.h"
#include "editing/AheadWorker.h"

#include <deque>
#include <functional>
#include <mutex>

namespace editing {

class DecodeAhead {
public:
    // Makes the picture of a decoded frame, on the worker. A failure only leaves the picture
    // empty: the reader then makes it itself.
    using Prepare = std::function<HRESULT(const AVFrame* decoded, AVFrame* picture)>;

    ~DecodeAhead() { Stop(); }
    void Start(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream, Prepare prepare = nullptr);
    bool Running() const { return worker_.Running(); }
    // The next frame moved into `frame` and its picture into `picture` (empty when none was
    // made): S_OK, S_FALSE at the end, or the failure.
    HRESULT Next(AVFrame* frame, AVFrame* picture);
    void Stop();
    std::mutex& DemuxLock() { return demuxLock_; }

private:
    struct Decoded {
        codecs::FramePtr frame;
        codecs::FramePtr picture;
        HRESULT hr = S_OK;
    };
    void Run(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream, const Prepare& prepare);

    std::deque<Decoded> ready_;
    std::mutex demuxLock_;
    AheadWorker worker_; // last: stopped before the queue goes
};

} // namespace editing
