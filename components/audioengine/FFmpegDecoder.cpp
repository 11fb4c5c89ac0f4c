// The FFmpeg decoder: the best audio stream of any container libavformat reads (through the codec
// engine's hardened demuxer), decoded by libavcodec and converted to interleaved float by
// libswresample at the stream's own rate and channel count. A file with a video stream (other
// than a cover picture) is not audio and is refused, and so is one of which no frame decodes.
#include "ImportDecoder.h"

#include "AudioResampler.h"
#include "ByteSource.h"
#include "Decoder.h"
#include "Demuxer.h"

#include "audioengine/AudioEngine.h"

#include <algorithm>

namespace audioengine {
namespace {

// Packets read while looking for the first decoded frame (a file of which none decodes is no audio).
constexpr int kFirstFramePackets = 500;

short SampleTypeOf(const AVCodecParameters* p) {
    const int bits = p->bits_per_raw_sample > 0 ? p->bits_per_raw_sample : p->bits_per_coded_sample;
    switch (AVSampleFormat(p->format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_U8P:
        return AUDIO_SAMPLE_8BIT;
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P:
        return AUDIO_SAMPLE_16BIT;
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P:
        return bits == 24 ? AUDIO_SAMPLE_24BIT : AUDIO_SAMPLE_FLOAT;
    default:
        return AUDIO_SAMPLE_FLOAT;
    }
}

bool HasVideo(const codecs::Demuxer& demuxer) {
    for (int i = 0;; ++i) {
        const AVStream* st = demuxer.Stream(i);
        if (!st)
            return false;
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return true;
    }
}

class FFmpegDecoder final : public ImportDecoder {
public:
    HRESULT Open(const std::string& path) override {
        if (HRESULT hr = source_.Open(path); FAILED(hr))
            return hr;
        if (FAILED(demuxer_.Open(&source_, codecs::DemuxFamily::Any)) || HasVideo(demuxer_))
            return E_FAIL;
        stream_ = demuxer_.BestStream(AVMEDIA_TYPE_AUDIO);
        if (stream_ < 0)
            return E_FAIL;
        const AVStream* st = demuxer_.Stream(stream_);
        if (FAILED(decoder_.Open(st->codecpar, st->time_base, 1)))
            return E_FAIL;
        duration_ = demuxer_.Duration();
        resampler_.Configure(0, 0, AV_SAMPLE_FMT_FLT);
        // The format is what the first decoded frame has (the stream's header may not tell).
        for (int n = 0; n < kFirstFramePackets && pending_.empty(); ++n) {
            HRESULT hr = Step(pending_);
            if (hr != S_OK)
                return E_FAIL;
        }
        if (pending_.empty())
            return E_FAIL;
        format_.sampleType = SampleTypeOf(st->codecpar);
        return S_OK;
    }

    HRESULT Read(std::vector<float>& out) override {
        out.clear();
        if (!pending_.empty()) {
            out.swap(pending_);
            return S_OK;
        }
        while (out.empty()) {
            HRESULT hr = Step(out);
            if (hr != S_OK)
                return hr;
        }
        return S_OK;
    }

    float Progress() const override {
        return duration_ > 0 ? float(std::clamp(double(position_) / double(duration_), 0.0, 1.0)) : 0.0f;
    }

private:
    // One packet in, what it decodes to appended to `out`. S_FALSE once everything was drained.
    HRESULT Step(std::vector<float>& out) {
        if (drained_)
            return S_FALSE;
        if (!ended_) {
            HRESULT hr = demuxer_.ReadPacket(pkt_.get());
            if (FAILED(hr))
                return hr;
            if (hr == S_FALSE) {
                ended_ = true;
                decoder_.Send(nullptr);
            } else if (pkt_->stream_index == stream_) {
                if (pkt_->pts != AV_NOPTS_VALUE)
                    position_ = av_rescale_q(pkt_->pts, pkt_->time_base, AVRational{1, 10'000'000});
                while (decoder_.Send(pkt_.get()) == S_FALSE)
                    if (HRESULT d = Drain(out); FAILED(d))
                        return d;
            }
            av_packet_unref(pkt_.get());
        }
        if (HRESULT d = Drain(out); FAILED(d))
            return d;
        if (ended_) {
            if (SUCCEEDED(resampler_.Flush(out_.get())))
                Take(out_.get(), out);
            drained_ = true;
        }
        return S_OK;
    }

    HRESULT Drain(std::vector<float>& out) {
        while (decoder_.Receive(frame_.get()) == S_OK) {
            // Files without a channel mask decode with an unspecified layout: give every frame
            // the default one, so the converter sees one format throughout.
            if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                const int n = frame_->ch_layout.nb_channels;
                av_channel_layout_uninit(&frame_->ch_layout);
                av_channel_layout_default(&frame_->ch_layout, n);
            }
            const int channels = frame_->ch_layout.nb_channels;
            if (format_.rate == 0) {
                if (frame_->sample_rate <= 0 || channels <= 0 || channels > 32767)
                    return E_FAIL;
                format_.rate = frame_->sample_rate;
                format_.channels = short(channels);
            } else if (frame_->sample_rate != format_.rate || channels != format_.channels) {
                return E_FAIL; // the stream changed its format: no single clip can hold it
            }
            HRESULT hr = resampler_.Convert(frame_.get(), out_.get());
            av_frame_unref(frame_.get());
            if (FAILED(hr))
                return hr;
            Take(out_.get(), out);
        }
        return S_OK;
    }

    void Take(AVFrame* f, std::vector<float>& out) {
        if (f->nb_samples > 0 && f->data[0]) {
            const float* s = reinterpret_cast<const float*>(f->data[0]);
            out.insert(out.end(), s, s + std::size_t(f->nb_samples) * std::size_t(format_.channels));
        }
        av_frame_unref(f);
    }

    codecs::FileByteSource source_;
    codecs::Demuxer demuxer_;
    codecs::Decoder decoder_;
    codecs::AudioResampler resampler_;
    codecs::PacketPtr pkt_ = codecs::MakePacket();
    codecs::FramePtr frame_ = codecs::MakeFrame(), out_ = codecs::MakeFrame();
    std::vector<float> pending_;
    int stream_ = -1;
    REFERENCE_TIME duration_ = 0, position_ = 0;
    bool ended_ = false, drained_ = false;
};

} // namespace

std::unique_ptr<ImportDecoder> MakeFFmpegDecoder() {
    return std::make_unique<FFmpegDecoder>();
}

} // namespace audioengine
