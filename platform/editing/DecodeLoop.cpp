// The decoding loop shared by the readers.
#include "editing/DecodeLoop.h"

namespace editing {

HRESULT DecodeNextFrame(codecs::Demuxer& demuxer, codecs::Decoder& decoder, int stream, AVPacket* packet,
                        bool& drained, AVFrame* frame, std::mutex* demuxLock) {
    for (;;) {
        HRESULT hr = decoder.Receive(frame);
        if (hr == S_OK || FAILED(hr))
            return hr;
        if (drained)
            return S_FALSE;
        if (demuxLock) {
            std::lock_guard lock(*demuxLock);
            hr = demuxer.ReadPacket(packet);
        } else {
            hr = demuxer.ReadPacket(packet);
        }
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE) {
            drained = true;
            decoder.Send(nullptr);
            continue;
        }
        if (packet->stream_index == stream)
            decoder.Send(packet);
        av_packet_unref(packet);
    }
}

} // namespace editing
