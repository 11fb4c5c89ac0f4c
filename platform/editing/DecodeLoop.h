// DecodeLoop: the next decoded frame of one stream of an open demuxer, feeding the decoder packet
// by packet and draining it at the end of the file. Used by the picture and sound readers.
#pragma once

#include "AvPtr.h"
#include "Decoder.h"
#include "Demuxer.h"

#include <mutex>

namespace editing {

// S_OK with a frame in `frame`; S_FALSE once the stream is fully drained; a failure when the file
// cannot be read further. `drained` is set once the demuxer has reached its end (reset it after a
// seek). `demuxLock`, when given, is held around each packet read (the demuxer's index is looked
// at from another thread while it reads).
HRESULT DecodeNextFrame(codecs::Demuxer& demuxer, codecs::Decoder& decoder, int stream, AVPacket* packet,
                        bool& drained, AVFrame* frame, std::mutex* demuxLock = nullptr);

} // namespace editing
