// A video stream decoded ahead on a thread of its own.
#include "editing/DecodeAhead.h"
#include "editing/DecodeLoop.h"

namespace editing {

namespace {
// Decoded pictures held ahead (each a full frame of the clip's size, and its converted picture).
constexpr std::size_t kDepth = 3;
} // namespace

void DecodeAhead::Start(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream, Prepare prepare) {
    Stop();
    worker_.Launch([this, demuxer, decoder, stream, prepare = std::move(prepare)] {
        Run(demuxer, decoder, stream, prepare);
    });
}

void DecodeAhead::Run(codecs::Demuxer* demuxer, codecs::Decoder* decoder, int stream, const Prepare& prepare) {
    codecs::PacketPtr packet = codecs::MakePacket();
    bool drained = false;
    for (;;) {
        {
            std::unique_lock lock(worker_.mutex);
            worker_.changed.wait(lock, [&] { return worker_.stop || ready_.size() < kDepth; });
            if (worker_.stop)
                return;
        }
        Decoded decoded{codecs::MakeFrame(), codecs::MakeFrame(), S_OK};
        decoded.hr = DecodeNextFrame(*demuxer, *decoder, stream, packet.get(), drained, decoded.frame.get(),
                                     &demuxLock_);
        if (decoded.hr == S_OK && prepare && FAILED(prepare(decoded.frame.get(), decoded.picture.get())))
            av_frame_unref(decoded.picture.get());
        const HRESULT hr = decoded.hr;
        std::lock_guard lock(worker_.mutex);
        ready_.push_back(std::move(decoded));
        worker_.changed.notify_all();
        if (hr != S_OK)
            return;
    }
}

HRESULT DecodeAhead::Next(AVFrame* frame, AVFrame* picture) {
    std::unique_lock lock(worker_.mutex);
    worker_.changed.wait(lock, [&] { return !ready_.empty(); });
    // The end or a failure stays at the front: asked again, it answers the same.
    if (ready_.front().hr != S_OK)
        return ready_.front().hr;
    Decoded decoded = std::move(ready_.front());
    ready_.pop_front();
    worker_.changed.notify_all();
    lock.unlock();
    av_frame_move_ref(frame, decoded.frame.get());
    av_frame_unref(picture);
    av_frame_move_ref(picture, decoded.picture.get());
    return S_OK;
}

void DecodeAhead::Stop() {
    worker_.Stop();
    std::lock_guard lock(worker_.mutex);
    ready_.clear();
}

} // namespace editing
