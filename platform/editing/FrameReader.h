// FrameReader: the pictures of one video stream of an open demuxer, by time. The decoder stays
// open between calls; a later time that the current group of pictures still reaches is decoded
// forward instead of seeking again (a film strip asks three times per clip).
// The picture for time t is the one shown at t: the last frame starting at or before t, or the
// first frame for a time before it. One thread at a time.
#pragma once

#include "AvPtr.h"
#include "Decoder.h"
#include "Demuxer.h"
#include "VideoScaler.h"
#include "editing/BgrxPictures.h"
#include "editing/DecodeAhead.h"

#include <cstdint>
#include <vector>

namespace editing {

class FrameReader {
public:
    // The demuxer must stay open while the reader is used.
    HRESULT Open(codecs::Demuxer* demuxer, int streamIndex);
    bool IsOpen() const { return decoder_.IsOpen(); }
    // Decodes on a thread of its own a few frames ahead of the pictures asked (for a reader that
    // asks frame after frame, as the render engine's composition does); the 32-bit pictures of
    // the size asked first are then converted on that thread too. Off by default.
    void SetDecodeAhead(bool on) { ahead_ = on; }
    // Writes the picture at `time` (100 ns from the file's start) scaled to width x height as
    // 24-bit bottom-up rows padded to 4 bytes into `rows` (stride (width x 3 + 3) & ~3).
    HRESULT PictureAt(REFERENCE_TIME time, int width, int height, std::uint8_t* rows);
    // The picture at `time` scaled to width x height in the composition's 32-bit format (see
    // BgrxPictures; the same colours as PictureAt). `*pixels` points into the reader's memory and
    // stays valid until the next call or Open.
    HRESULT BgrxPictureAt(REFERENCE_TIME time, int width, int height, const std::uint32_t** pixels);
    // Decoded frames since Open (for the tests of the forward decoding).
    long DecodedFrames() const { return decoded_; }
    long Seeks() const { return seeks_; }

private:
    // Makes current_ the frame shown at `time`.
    HRESULT ShowAt(REFERENCE_TIME time);
    HRESULT Restart(REFERENCE_TIME time);
    // Next decoded frame into `pending_`; S_FALSE at the end of the stream.
    HRESULT DecodeNext();
    bool ForwardReaches(REFERENCE_TIME time) const;

    codecs::Demuxer* demuxer_ = nullptr;
    int stream_ = -1;
    codecs::Decoder decoder_;
    codecs::VideoScaler scaler_;
    codecs::PacketPtr packet_ = codecs::MakePacket();
    codecs::FramePtr current_ = codecs::MakeFrame();
    codecs::FramePtr pending_ = codecs::MakeFrame();
    codecs::FramePtr bgr_ = codecs::MakeFrame();
    // The 32-bit pictures of current_ and pending_ (empty until made), made here or ahead.
    codecs::FramePtr currentPicture_ = codecs::MakeFrame();
    codecs::FramePtr pendingPicture_ = codecs::MakeFrame();
    BgrxPictures pictures_;
    BgrxPictures aheadPictures_; // the decoding thread's, while it runs
    int aheadWidth_ = 0, aheadHeight_ = 0;
    bool haveCurrent_ = false;
    bool havePending_ = false;
    bool ended_ = false;
    bool drained_ = false;
    long decoded_ = 0;
    long seeks_ = 0;
    bool ahead_ = false;
    // Last: stopped before the decoder it uses goes.
    mutable DecodeAhead decodeAhead_;
};

} // namespace editing
