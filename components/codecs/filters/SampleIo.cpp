// Media samples <-> FFmpeg packets and frames.
#include "SampleIo.h"

#include "mediagraph/Errors.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

#include <cstring>
#include <map>
#include <mutex>

namespace codecs {

void SetRawSampleTimes(IMediaSample* sample, std::int64_t pts, REFERENCE_TIME duration) {
    if (pts != AV_NOPTS_VALUE) {
        REFERENCE_TIME start = pts, stop = pts + duration;
        sample->SetTime(&start, &stop);
    } else {
        sample->SetTime(nullptr, nullptr);
    }
    sample->SetMediaTime(nullptr, nullptr);
    sample->SetSyncPoint(TRUE);
    sample->SetPreroll(FALSE);
    sample->SetDiscontinuity(FALSE);
}

namespace {

// Picture buffers for encoders that keep the pictures they are given: taken from a pool per
// buffer size, so a picture's memory is used again once the encoder lets go of it instead of
// being mapped (and zero-filled by the system) afresh for every picture. Pools live as long as
// the process; a program meets only a few picture sizes, and beyond kMaxPools the buffers come
// straight from the allocator.
constexpr std::size_t kMaxPools = 16;
constexpr int kPictureAlign = 64;

AVBufferRef* PooledPictureBuffer(int size) {
    static std::mutex lock;
    static std::map<int, AVBufferPool*> pools;
    AVBufferPool* pool = nullptr;
    {
        std::lock_guard guard(lock);
        if (auto it = pools.find(size); it != pools.end()) {
            pool = it->second;
        } else if (pools.size() < kMaxPools) {
            pool = av_buffer_pool_init(std::size_t(size), nullptr);
            if (pool)
                pools.emplace(size, pool);
        }
    }
    return pool ? av_buffer_pool_get(pool) : av_buffer_alloc(std::size_t(size));
}
} // namespace

HRESULT PacketToSample(const AVPacket* pkt, IMediaSample* sample) {
    BYTE* buf = nullptr;
    if (FAILED(sample->GetPointer(&buf)))
        return E_POINTER;
    if (pkt->size > sample->GetSize())
        return VFW_E_BUFFER_OVERFLOW;
    std::memcpy(buf, pkt->data, std::size_t(pkt->size));
    sample->SetActualDataLength(pkt->size);
    if (pkt->pts != AV_NOPTS_VALUE) {
        REFERENCE_TIME start = pkt->pts, stop = pkt->pts + std::max<std::int64_t>(pkt->duration, 1);
        sample->SetTime(&start, &stop);
    } else {
        sample->SetTime(nullptr, nullptr);
    }
    if (pkt->dts != AV_NOPTS_VALUE) {
        LONGLONG start = pkt->dts, stop = pkt->dts + 1;
        sample->SetMediaTime(&start, &stop);
    } else {
        sample->SetMediaTime(nullptr, nullptr);
    }
    sample->SetSyncPoint((pkt->flags & AV_PKT_FLAG_KEY) ? TRUE : FALSE);
    sample->SetDiscontinuity(FALSE);
    sample->SetPreroll(FALSE);
    return S_OK;
}

HRESULT SampleToPacket(IMediaSample* sample, AVPacket* pkt) {
    BYTE* buf = nullptr;
    if (FAILED(sample->GetPointer(&buf)))
        return E_POINTER;
    long n = sample->GetActualDataLength();
    av_packet_unref(pkt);
    if (n < 0 || av_new_packet(pkt, int(n)) < 0)
        return E_OUTOFMEMORY;
    std::memcpy(pkt->data, buf, std::size_t(n));
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT t = sample->GetTime(&start, &stop);
    pkt->pts = SUCCEEDED(t) ? start : AV_NOPTS_VALUE;
    pkt->duration = t == S_OK && stop > start ? stop - start : 0;
    LONGLONG ms = 0, me = 0;
    pkt->dts = sample->GetMediaTime(&ms, &me) == S_OK ? ms : pkt->pts;
    if (sample->IsSyncPoint() == S_OK)
        pkt->flags |= AV_PKT_FLAG_KEY;
    pkt->time_base = kTime100ns;
    return S_OK;
}

HRESULT FrameToSample(const AVFrame* frame, REFERENCE_TIME duration, IMediaSample* sample) {
    BYTE* buf = nullptr;
    if (FAILED(sample->GetPointer(&buf)))
        return E_POINTER;
    int size = av_image_get_buffer_size(AVPixelFormat(frame->format), frame->width, frame->height, 1);
    if (size < 0 || size > sample->GetSize())
        return VFW_E_BUFFER_OVERFLOW;
    av_image_copy_to_buffer(buf, size, frame->data, frame->linesize, AVPixelFormat(frame->format),
                            frame->width, frame->height, 1);
    sample->SetActualDataLength(size);
    SetRawSampleTimes(sample, frame->pts, std::max<REFERENCE_TIME>(duration, 1));
    return S_OK;
}

namespace {
// The picture's times from the sample's (pts missing without a start time).
void SetFrameTimes(IMediaSample* sample, AVFrame* frame) {
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT t = sample->GetTime(&start, &stop);
    frame->pts = SUCCEEDED(t) ? start : AV_NOPTS_VALUE;
    frame->pkt_duration = t == S_OK && stop > start ? stop - start : 0;
    frame->time_base = kTime100ns;
}

// The sample's bytes when they hold a whole I420 picture of width x height; null otherwise.
BYTE* PictureBytes(IMediaSample* sample, int width, int height, int* size) {
    BYTE* buf = nullptr;
    if (FAILED(sample->GetPointer(&buf)) || !buf)
        return nullptr;
    *size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, 1);
    return *size >= 0 && sample->GetActualDataLength() >= *size ? buf : nullptr;
}

void ReleaseSample(void* opaque, std::uint8_t*) {
    static_cast<IMediaSample*>(opaque)->Release();
}
} // namespace

namespace {
// A decoded picture a sample carries until its bytes are asked for.
class PictureContent final : public mg::ISampleContent {
public:
    explicit PictureContent(FramePtr frame) : frame_(std::move(frame)) {}
    void WriteTo(BYTE* buffer, long size) const override {
        av_image_copy_to_buffer(buffer, int(size), frame_->data, frame_->linesize, AVPixelFormat(frame_->format),
                                frame_->width, frame_->height, 1);
    }
    const void* As(const GUID& kind) const override { return kind == kKind ? frame_.get() : nullptr; }
    ISampleContent* Clone() const override {
        FramePtr again = MakeFrame();
        if (!again || av_frame_ref(again.get(), frame_.get()) < 0)
            return nullptr;
        return new PictureContent(std::move(again));
    }

    static constexpr GUID kKind = MakeGuid("6F1C2B7E-3D48-4A95-B0E2-8C41D7A9F356"); // an AVFrame

private:
    FramePtr frame_;
};
} // namespace

HRESULT HandFrameToSample(const AVFrame* frame, REFERENCE_TIME duration, IMediaSample* sample) {
    ComPtr<IDeferredSample> deferred;
    if (frame->format != AV_PIX_FMT_YUV420P ||
        FAILED(sample->QueryInterface(IID_IDeferredSample, deferred.GetVoidAddress())))
        return FrameToSample(frame, duration, sample);
    int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, frame->width, frame->height, 1);
    if (size < 0 || size > sample->GetSize())
        return VFW_E_BUFFER_OVERFLOW;
    // The planes only: what else the decoder attached stays behind, as with a copy.
    FramePtr held = MakeFrame();
    if (!held)
        return E_OUTOFMEMORY;
    held->format = frame->format;
    held->width = frame->width;
    held->height = frame->height;
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        held->data[i] = frame->data[i];
        held->linesize[i] = frame->linesize[i];
        if (frame->buf[i] && !(held->buf[i] = av_buffer_ref(frame->buf[i])))
            return E_OUTOFMEMORY;
    }
    if (!held->buf[0])
        return FrameToSample(frame, duration, sample); // not reference-counted: copied now
    deferred->SetContent(new PictureContent(std::move(held)));
    sample->SetActualDataLength(size);
    SetRawSampleTimes(sample, frame->pts, std::max<REFERENCE_TIME>(duration, 1));
    return S_OK;
}

HRESULT SampleToFrame(IMediaSample* sample, int width, int height, AVFrame* frame) {
    int need = 0;
    BYTE* buf = PictureBytes(sample, width, height, &need);
    if (!buf)
        return VFW_E_BUFFER_UNDERFLOW;
    av_frame_unref(frame);
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    const int bytes = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, kPictureAlign);
    if (bytes <= 0)
        return E_INVALIDARG;
    frame->buf[0] = PooledPictureBuffer(bytes);
    if (!frame->buf[0] || av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, AV_PIX_FMT_YUV420P,
                                               width, height, kPictureAlign) < 0)
        return E_OUTOFMEMORY;
    std::uint8_t* src[4] = {};
    int srcLines[4] = {};
    av_image_fill_arrays(src, srcLines, buf, AV_PIX_FMT_YUV420P, width, height, 1);
    av_image_copy(frame->data, frame->linesize, const_cast<const std::uint8_t**>(src), srcLines,
                  AV_PIX_FMT_YUV420P, width, height);
    SetFrameTimes(sample, frame);
    return S_OK;
}

HRESULT WrapSampleAsFrame(IMediaSample* sample, int width, int height, AVFrame* frame) {
    ComPtr<IDeferredSample> deferred;
    if (SUCCEEDED(sample->QueryInterface(IID_IDeferredSample, deferred.GetVoidAddress())))
        if (const mg::ISampleContent* content = deferred->GetContent()) {
            const auto* picture = static_cast<const AVFrame*>(content->As(PictureContent::kKind));
            if (picture && picture->width == width && picture->height == height) {
                av_frame_unref(frame);
                if (av_frame_ref(frame, picture) < 0)
                    return E_OUTOFMEMORY;
                SetFrameTimes(sample, frame);
                return S_OK;
            }
        }
    int need = 0;
    BYTE* buf = PictureBytes(sample, width, height, &need);
    if (!buf)
        return VFW_E_BUFFER_UNDERFLOW;
    av_frame_unref(frame);
    AVBufferRef* ref = av_buffer_create(buf, std::size_t(need), &ReleaseSample, sample, AV_BUFFER_FLAG_READONLY);
    if (!ref)
        return E_OUTOFMEMORY;
    sample->AddRef(); // released with the buffer's last reference
    frame->buf[0] = ref;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_image_fill_arrays(frame->data, frame->linesize, buf, AV_PIX_FMT_YUV420P, width, height, 1);
    SetFrameTimes(sample, frame);
    return S_OK;
}

HRESULT PcmFrameToSample(const AVFrame* frame, IMediaSample* sample) {
    BYTE* buf = nullptr;
    if (FAILED(sample->GetPointer(&buf)))
        return E_POINTER;
    int channels = frame->ch_layout.nb_channels;
    long size = long(frame->nb_samples) * channels * 2;
    if (size > sample->GetSize())
        return VFW_E_BUFFER_OVERFLOW;
    std::memcpy(buf, frame->data[0], std::size_t(size));
    sample->SetActualDataLength(size);
    SetRawSampleTimes(sample, frame->pts, av_rescale(frame->nb_samples, 10'000'000, frame->sample_rate));
    return S_OK;
}

HRESULT PcmSampleToFrame(IMediaSample* sample, int rate, int channels, AVFrame* frame) {
    BYTE* buf = nullptr;
    if (FAILED(sample->GetPointer(&buf)) || channels <= 0 || rate <= 0)
        return E_POINTER;
    long n = sample->GetActualDataLength() / (2 * channels);
    av_frame_unref(frame);
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = rate;
    av_channel_layout_default(&frame->ch_layout, channels);
    frame->nb_samples = int(n);
    if (n > 0) {
        if (av_frame_get_buffer(frame, 0) < 0)
            return E_OUTOFMEMORY;
        std::memcpy(frame->data[0], buf, std::size_t(n) * 2 * std::size_t(channels));
    }
    REFERENCE_TIME start = 0, stop = 0;
    frame->pts = SUCCEEDED(sample->GetTime(&start, &stop)) ? start : AV_NOPTS_VALUE;
    frame->time_base = kTime100ns;
    return S_OK;
}

} // namespace codecs
