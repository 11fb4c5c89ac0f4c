// Family-restricted, hardened demultiplexing with libavformat.
#include "Demuxer.h"

#include "EngineError.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/opt.h>
}

#include <cerrno>
#include <cstring>

namespace codecs {

namespace {
constexpr int kIoBufferSize = 64 * 1024;

// Every nested open is refused: a container may not make us open another file or an address.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

bool NameIn(const char* name, const char* const* list) {
    for (; *list; ++list)
        if (std::strcmp(name, *list) == 0)
            return true;
    return false;
}
} // namespace

Demuxer::~Demuxer() {
    Close();
}

void Demuxer::Close() {
    readFailed_ = false;
    if (ctx_)
        avformat_close_input(&ctx_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    source_ = nullptr;
    position_ = 0;
    delivered_.clear();
}

bool Demuxer::FamilyAccepts(DemuxFamily family, const char* name) {
    static const char* const kProgram[] = {"mpeg", "mpegts", "mpegvideo", nullptr};
    static const char* const kMp4[] = {"mov,mp4,m4a,3gp,3g2,mj2", nullptr};
    if (!name)
        return false;
    switch (family) {
    case DemuxFamily::ProgramStream:
        return NameIn(name, kProgram);
    case DemuxFamily::Mp4:
        return NameIn(name, kMp4);
    case DemuxFamily::Any:
        return true;
    }
    return false;
}

int Demuxer::ReadCallback(void* opaque, std::uint8_t* buf, int size) {
    auto* self = static_cast<Demuxer*>(opaque);
    std::size_t got = 0;
    HRESULT hr = self->source_->ReadAt(self->position_, buf, std::size_t(size), &got);
    if (FAILED(hr)) {
        self->readFailed_ = true;
        return AVERROR(EIO);
    }
    if (got == 0)
        return AVERROR_EOF;
    self->position_ += std::int64_t(got);
    return int(got);
}

std::int64_t Demuxer::SeekCallback(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<Demuxer*>(opaque);
    std::int64_t length = self->source_->Length();
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return length >= 0 ? length : AVERROR(ENOSYS);
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += self->position_;
        break;
    case SEEK_END:
        if (length < 0)
            return AVERROR(ENOSYS);
        offset += length;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    self->position_ = offset;
    return offset;
}

HRESULT Demuxer::Open(ByteSource* source, DemuxFamily family) {
    if (!source)
        return E_POINTER;
    Close();
    source_ = source;
    family_ = family;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return E_OUTOFMEMORY;
    io_ = avio_alloc_context(buffer, kIoBufferSize, 0, this, &ReadCallback, nullptr, &SeekCallback);
    if (!io_) {
        av_free(buffer);
        return E_OUTOFMEMORY;
    }

    const AVInputFormat* format = nullptr;
    int r = av_probe_input_buffer2(io_, &format, "", nullptr, 0, 0);
    if (r < 0 || !format) {
        Close();
        return r == AVERROR(EIO) ? STG_E_READFAULT : kErrUnsupportedStream;
    }
    if (!FamilyAccepts(family, format->name)) {
        Close();
        return kErrUnsupportedStream;
    }

    ctx_ = avformat_alloc_context();
    if (!ctx_) {
        Close();
        return E_OUTOFMEMORY;
    }
    ctx_->pb = io_;
    ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
    ctx_->io_open = &RefuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", format->name, 0);
    r = avformat_open_input(&ctx_, "", format, &options);
    av_dict_free(&options);
    if (r < 0) {
        ctx_ = nullptr; // freed by avformat_open_input on failure
        Close();
        return kErrInvalidFileFormat;
    }
    r = avformat_find_stream_info(ctx_, nullptr);
    if (r < 0 || ctx_->nb_streams == 0) {
        Close();
        return kErrInvalidFileFormat;
    }
    delivered_.assign(ctx_->nb_streams, 0);
    countSamples_ = true;
    return S_OK;
}

const char* Demuxer::FormatName() const {
    return ctx_ ? ctx_->iformat->name : "";
}

int Demuxer::StreamCount() const {
    return ctx_ ? int(ctx_->nb_streams) : 0;
}

const AVStream* Demuxer::Stream(int index) const {
    if (!ctx_ || index < 0 || unsigned(index) >= ctx_->nb_streams)
        return nullptr;
    return ctx_->streams[index];
}

int Demuxer::BestStream(AVMediaType type) const {
    if (!ctx_)
        return -1;
    int r = av_find_best_stream(ctx_, type, -1, -1, nullptr, 0);
    return r < 0 ? -1 : r;
}

REFERENCE_TIME Demuxer::Duration() const {
    if (!ctx_ || ctx_->duration == AV_NOPTS_VALUE || ctx_->duration <= 0)
        return 0;
    return av_rescale_q(ctx_->duration, AV_TIME_BASE_Q, kTime100ns);
}

HRESULT Demuxer::ReadPacket(AVPacket* pkt) {
    if (!ctx_)
        return kErrNotOpen;
    for (;;) {
        av_packet_unref(pkt);
        int r = av_read_frame(ctx_, pkt);
        // libavformat ends a stream whose reads fail as if it had reached its end.
        if (r < 0 && readFailed_)
            return STG_E_READFAULT;
        if (r == AVERROR_EOF || (r < 0 && avio_feof(ctx_->pb))) {
            // The index of an MP4 says how many samples each track holds; fewer means the file was
            // cut. PCM tracks count single sample frames but are read in chunks of many.
            if (family_ == DemuxFamily::Mp4 && countSamples_)
                for (unsigned i = 0; i < ctx_->nb_streams; ++i)
                    if (ctx_->streams[i]->nb_frames > 0 && delivered_[i] < ctx_->streams[i]->nb_frames &&
                        av_get_bits_per_sample(ctx_->streams[i]->codecpar->codec_id) == 0)
                        return kErrInvalidFileFormat;
            return S_FALSE;
        }
        if (r < 0)
            return r == AVERROR(EIO) ? STG_E_READFAULT : kErrInvalidFileFormat;
        if (pkt->flags & AV_PKT_FLAG_CORRUPT) {
            av_packet_unref(pkt);
            return kErrInvalidFileFormat;
        }
        if (pkt->stream_index < 0 || unsigned(pkt->stream_index) >= ctx_->nb_streams)
            continue;
        // A program stream may bring a stream that probing did not see.
        if (delivered_.size() < ctx_->nb_streams)
            delivered_.resize(ctx_->nb_streams, 0);
        ++delivered_[std::size_t(pkt->stream_index)];
        pkt->time_base = ctx_->streams[pkt->stream_index]->time_base;
        if (ctx_->start_time != AV_NOPTS_VALUE && ctx_->start_time != 0) {
            const std::int64_t start = av_rescale_q(ctx_->start_time, AV_TIME_BASE_Q, pkt->time_base);
            if (pkt->pts != AV_NOPTS_VALUE)
                pkt->pts -= start;
            if (pkt->dts != AV_NOPTS_VALUE)
                pkt->dts -= start;
        }
        return S_OK;
    }
}

HRESULT Demuxer::Seek(REFERENCE_TIME position) {
    if (!ctx_)
        return kErrNotOpen;
    std::int64_t ts = av_rescale_q(position, kTime100ns, AV_TIME_BASE_Q);
    if (ctx_->start_time != AV_NOPTS_VALUE)
        ts += ctx_->start_time;
    int r = av_seek_frame(ctx_, -1, ts, AVSEEK_FLAG_BACKWARD);
    if (r < 0)
        return E_FAIL;
    std::fill(delivered_.begin(), delivered_.end(), 0);
    countSamples_ = false; // after a seek the sample counts no longer show truncation
    return S_OK;
}

HRESULT Demuxer::Rewind() {
    if (!ctx_)
        return kErrNotOpen;
    // Only streams whose times may jump (program and transport streams) go by bytes: the others
    // seek to time 0 exactly through their index, and some lose their times after a byte seek.
    const int flags = ctx_->iformat->flags;
    if (!(flags & AVFMT_TS_DISCONT) || (flags & AVFMT_NO_BYTE_SEEK) || av_seek_frame(ctx_, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return Seek(0);
    std::fill(delivered_.begin(), delivered_.end(), 0);
    countSamples_ = false;
    return S_OK;
}

} // namespace codecs
