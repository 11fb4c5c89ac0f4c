// AvcTailCheck: the last group of pictures through libavcodec, one access unit per packet.
#include "AvcTailCheck.h"

#include "AvPtr.h"

#include <algorithm>

namespace oltaric {

namespace {

// Sends one packet (nullptr: the end) and takes every frame it gives; false on a decode error.
bool Decode(AVCodecContext* ctx, AVPacket* packet, AVFrame* frame) {
    int r = avcodec_send_packet(ctx, packet);
    if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF)
        return false;
    while (true) {
        r = avcodec_receive_frame(ctx, frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return false;
        const bool damaged = frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT);
        av_frame_unref(frame);
        if (damaged)
            return false;
    }
}

} // namespace

bool LastAvcUnitDecodesWhole(std::span<const std::uint8_t> parameterSets, std::size_t units,
                             const AvcUnitReader& readUnit) {
    if (units == 0)
        return true;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec)
        return true;
    codecs::CodecContextPtr ctx(avcodec_alloc_context3(codec));
    codecs::PacketPtr packet = codecs::MakePacket();
    codecs::FramePtr frame = codecs::MakeFrame();
    if (!ctx || !packet || !frame)
        return true;
    ctx->thread_count = 1;
    ctx->log_level_offset = 100; // the damage is the answer here, not a message for the user
    ctx->err_recognition = AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return true;
    std::vector<std::uint8_t> unit;
    for (std::size_t i = 0; i < units; ++i) {
        if (!readUnit(i, unit))
            return true;
        const std::size_t head = i == 0 ? parameterSets.size() : 0;
        if (av_new_packet(packet.get(), int(head + unit.size())) < 0)
            return true;
        std::copy(parameterSets.begin(), parameterSets.begin() + std::ptrdiff_t(head), packet->data);
        std::copy(unit.begin(), unit.end(), packet->data + head);
        bool ok = Decode(ctx.get(), packet.get(), frame.get());
        av_packet_unref(packet.get());
        if (!ok)
            return i + 1 < units; // an error before the last unit is not a cut at the end
    }
    return Decode(ctx.get(), nullptr, frame.get());
}

} // namespace oltaric
