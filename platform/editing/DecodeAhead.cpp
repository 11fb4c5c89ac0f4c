// A video stream decoded ahead on a thread of its own.
#include "editing/DecodeAhead.h"
#include "editing/DecodeLoop.h"

namespace editing {

namespace {
// Decoded pictures held ahead (each a full frame of the clip's size).
constexpr std::size_t kDepth = 3;
} // namespace

void DecodeAhead::Start(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream) {
    Stop();
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
        ready_.clear();
    }
    worker_ = std::thread([this, demuxer, decoder, stream] { Run(demuxer, decoder, stream); });
}

void DecodeAhead::Run(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream) {
    codecs::PacketPtr packet = codecs::MakePacket();
    bool drained = false;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || ready_.size() < kDepth; });
            if (stop_)
                return;
        }
        codecs::FramePtr frame = codecs::MakeFrame();
        const HRESULT hr =
            DecodeNextFrame(*demuxer, *decoder, stream, packet.get(), drained, frame.get(), &demuxLock_);
        std::lock_guard lock(mutex_);
        ready_.push_back({std::move(frame), hr});
        changed_.notify_all();
        if (hr != S_OK)
            return;
    }
}

HRESULT DecodeAhead::Next(AVFrame* frame) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty(); });
    // The end or a failure stays at the front: asked again, it answers the same.
    if (ready_.front().hr != S_OK)
        return ready_.front().hr;
    Decoded decoded = std::move(ready_.front());
    ready_.pop_front();
    changed_.notify_all();
    av_frame_move_ref(frame, decoded.frame.get());
    return S_OK;
}

void DecodeAhead::Stop() {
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
