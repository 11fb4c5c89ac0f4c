// Decoder: one libavcodec decoder for one demultiplexed stream (MPEG-2, H.264, MPEG-4 Part 2/DivX,
// AAC, MP2/MP3, AC-3, PCM ... whatever the demultiplexers deliver). Frames come out with their
// time stamps in 100 ns units. One thread at a time.
#pragma once

#include "AvPtr.h"

#include "core/Types.h"

namespace codecs {

class Decoder {
public:
    // kErrUnsupportedStream when no decoder exists for the stream.
    HRESULT Open(const AVCodecParameters* params, AVRational packetTimeBase, int threads = 0);
    bool IsOpen() const { return ctx_ != nullptr; }
    const AVCodecContext* Context() const { return ctx_.get(); }

    // Feeds one packet (null: end of stream). S_FALSE when the decoder must first be drained
    // with Receive; damaged packets are skipped (S_OK) as players do.
    HRESULT Send(const AVPacket* pkt);
    // Next decoded frame, pts in 100 ns (frame->time_base set); S_FALSE when it needs more input
    // or is fully drained.
    HRESULT Receive(AVFrame* frame);
    // Forgets buffered data (after a seek).
    void Flush();
    // Whether the pictures no other picture refers to are left undecoded from the next packet
    // on (libavcodec's discard setting): for seeking to a picture without showing the way there.
    void SkipNonReference(bool skip);

private:
    CodecContextPtr ctx_;
    AVRational packetTimeBase_{1, 1};
};

} // namespace codecs
