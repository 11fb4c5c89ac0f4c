// Multiplexing with libavformat through positioned writes.
#include "Muxer.h"

#include "EngineError.h"

#include <algorithm>

namespace codecs {

namespace {
constexpr int kIoBufferSize = 256 * 1024;
}

Muxer::~Muxer() {
    Close();
}

void Muxer::Close() {
    if (ctx_) {
        ctx_->pb = nullptr;
        avformat_free_context(ctx_);
        ctx_ = nullptr;
    }
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

int Muxer::WriteCallback(void* opaque, std::uint8_t* buf, int size) {
    auto* self = static_cast<Muxer*>(opaque);
    if (FAILED(self->writeError_))
        return AVERROR(EIO);
    HRESULT hr = self->sink_->WriteAt(self->position_, buf, std::size_t(size));
    if (FAILED(hr)) {
        self->writeError_ = hr;
        return hr == STG_E_MEDIUMFULL ? AVERROR(ENOSPC) : AVERROR(EIO);
    }
    self->position_ += size;
    self->size_ = std::max(self->size_, self->position_);
    return size;
}

std::int64_t Muxer::SeekCallback(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<Muxer*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return self->size_;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += self->position_;
        break;
    case SEEK_END:
        offset += self->size_;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    self->position_ = offset;
    return offset;
}

HRESULT Muxer::Open(const std::string& format, ByteSink* sink) {
    if (!sink)
        return E_POINTER;
    if (ctx_)
        return E_UNEXPECTED;
    const AVOutputFormat* of = av_guess_format(format.c_str(), nullptr, nullptr);
    if (!of)
        return kErrUnsupportedStream;
    if (avformat_alloc_output_context2(&ctx_, of, nullptr, nullptr) < 0 || !ctx_)
        return E_OUTOFMEMORY;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return E_OUTOFMEMORY;
    io_ = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &WriteCallback, &SeekCallback);
    if (!io_) {
        av_free(buffer);
        return E_OUTOFMEMORY;
    }
    io_->seekable = AVIO_SEEKABLE_NORMAL;
    ctx_->pb = io_;
    ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
    sink_ = sink;
    format_ = format;
    return S_OK;
}

int Muxer::AddStream(const AVCodecParameters* params, AVRational frameRate) {
    if (!ctx_ || started_)
        return kErrNotOpen;
    if (!params)
        return E_POINTER;
    AVStream* st = avformat_new_stream(ctx_, nullptr);
    if (!st)
        return E_OUTOFMEMORY;
    if (avcodec_parameters_copy(st->codecpar, params) < 0)
        return E_OUTOFMEMORY;
    // Keep a four-character code only where the container knows it (DX50 in AVI).
    unsigned tag = params->codec_tag;
    st->codecpar->codec_tag = 0;
    if (tag && ctx_->oformat->codec_tag) {
        AVCodecID id = av_codec_get_id(ctx_->oformat->codec_tag, tag);
        if (id == params->codec_id)
            st->codecpar->codec_tag = tag;
    }
    if (params->codec_type == AVMEDIA_TYPE_VIDEO) {
        st->time_base = frameRate.num > 0 ? av_inv_q(frameRate) : AVRational{1, 90000};
        st->avg_frame_rate = frameRate;
        st->sample_aspect_ratio = params->sample_aspect_ratio;
    } else if (params->codec_type == AVMEDIA_TYPE_AUDIO && params->sample_rate > 0) {
        st->time_base = {1, params->sample_rate};
    }
    return st->index;
}

HRESULT Muxer::Start() {
    if (!ctx_)
        return kErrNotOpen;
    if (started_)
        return S_OK;
    if (ctx_->nb_streams == 0)
        return kErrTypeNotAccepted;
    int r = avformat_write_header(ctx_, nullptr);
    if (r < 0)
        return FAILED(writeError_) ? writeError_ : kErrTypeNotAccepted;
    started_ = true;
    return S_OK;
}

HRESULT Muxer::Write(int index, AVPacket* pkt) {
    if (!started_ || finished_)
        return kErrNotOpen;
    if (FAILED(writeError_))
        return writeError_;
    if (index < 0 || unsigned(index) >= ctx_->nb_streams || !pkt)
        return E_INVALIDARG;
    AVStream* st = ctx_->streams[index];
    if (pkt->pts != AV_NOPTS_VALUE)
        lastTime_ = std::max<REFERENCE_TIME>(lastTime_, pkt->pts + std::max<std::int64_t>(pkt->duration, 0));
    av_packet_rescale_ts(pkt, kTime100ns, st->time_base);
    pkt->stream_index = index;
    pkt->time_base = st->time_base;
    int r = av_interleaved_write_frame(ctx_, pkt);
    if (FAILED(writeError_))
        return writeError_;
    return r < 0 ? HResultFromAv(r) : S_OK;
}

HRESULT Muxer::Finish() {
    if (!started_)
        return kErrNotOpen;
    if (finished_)
        return writeError_;
    finished_ = true;
    int r = av_write_trailer(ctx_);
    avio_flush(io_);
    if (FAILED(writeError_))
        return writeError_;
    return r < 0 ? HResultFromAv(r) : S_OK;
}

std::string ProgramStreamFormat(int multiplexerValue) {
    return multiplexerValue == 7 ? "dvd" : "vob";
}

std::string Mp4FamilyFormat(int first, int second) {
    if (first == 2)
        return "3gp";
    switch (second) {
    case 2:
        return "psp";
    case 3:
        return "ipod";
    case 4:
        return "mov";
    case 5:
        return "flv";
    default:
        return "mp4";
    }
}

} // namespace codecs
