// Capture through libavdevice/libavformat, decoded by libavcodec and converted by libswresample.
#include "CaptureSource.h"

#include "Record.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace audioengine {
namespace {

using Clock = std::chrono::steady_clock;

int Interrupt(void* opaque) {
    return Clock::now() > *static_cast<Clock::time_point*>(opaque) ? 1 : 0;
}

class FFmpegCapture final : public CaptureSource {
public:
    ~FFmpegCapture() override {
        swr_free(&swr_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    bool Open(const std::string& kind, const std::string& url, int rate, int channels, std::string* why) {
        rate_ = rate;
        channels_ = channels;
        paced_ = kind == "file" || kind == "lavfi";
        file_ = kind == "file";
        const AVInputFormat* input = nullptr;
        if (kind != "file") {
            static std::once_flag devices;
            std::call_once(devices, [] { avdevice_register_all(); });
            input = av_find_input_format(kind.c_str());
            if (!input) {
                *why = "la entrada " + kind + " no existe en este sistema";
                return false;
            }
        }
        format_ = avformat_alloc_context();
        format_->interrupt_callback.callback = Interrupt;
        format_->interrupt_callback.opaque = &deadline_;
        deadline_ = Clock::now() + std::chrono::milliseconds(kCaptureTimeoutMs);
        // A sound device is asked for the recording's own format, and a sound server for packets
        // of one block, so that blocks are handed on as they are captured.
        AVDictionary* options = nullptr;
        if (kind == "pulse" || kind == "alsa") {
            av_dict_set_int(&options, "sample_rate", rate, 0);
            av_dict_set_int(&options, "channels", channels, 0);
        }
        if (kind == "pulse")
            av_dict_set_int(&options, "fragment_size", kRecordBlockFloats * 2, 0); // 16-bit samples
        const int opened = avformat_open_input(&format_, url.c_str(), input, &options);
        av_dict_free(&options);
        if (opened < 0) {
            *why = "no se puede abrir la entrada " + kind + ":" + url;
            return false;
        }
        deadline_ = Clock::now() + std::chrono::milliseconds(kCaptureTimeoutMs);
        if (avformat_find_stream_info(format_, nullptr) < 0 ||
            (stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)) < 0) {
            *why = "la entrada " + kind + ":" + url + " no tiene audio";
            return false;
        }
        const AVCodecParameters* par = format_->streams[stream_]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
        codec_ = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!codec_ || avcodec_parameters_to_context(codec_, par) < 0 || avcodec_open2(codec_, decoder, nullptr) < 0) {
            *why = "el audio de la entrada " + kind + ":" + url + " no se puede decodificar";
            return false;
        }
        AVChannelLayout out{};
        av_channel_layout_default(&out, channels);
        AVChannelLayout in{};
        if (codec_->ch_layout.nb_channels > 0)
            av_channel_layout_copy(&in, &codec_->ch_layout);
        else
            av_channel_layout_default(&in, 1);
        const int ok = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_FLT, rate, &in, codec_->sample_fmt,
                                           codec_->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&out);
        if (ok < 0 || swr_init(swr_) < 0) {
            *why = "el audio de la entrada no se puede convertir";
            return false;
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        return true;
    }

    bool Read(std::vector<float>& block, int floats) override {
        const std::size_t want = std::size_t(std::max(channels_, floats / channels_ * channels_));
        if (!started_) {
            started_ = true;
            start_ = Clock::now();
        }
        while (pending_.size() < want) {
            if (ended_) { // a file that ended goes on as silence
                pending_.resize(want, 0.0f);
                break;
            }
            if (!Decode())
                return false;
        }
        block.assign(pending_.begin(), pending_.begin() + std::ptrdiff_t(want));
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(want));
        delivered_ += std::int64_t(want) / channels_;
        if (paced_) {
            const auto due = start_ + std::chrono::microseconds(delivered_ * 1'000'000 / rate_);
            std::this_thread::sleep_until(due);
        }
        return true;
    }

    std::int64_t LostBlocks() const override { return lost_; }

private:
    // Follows the input's time stamps: a frame that starts more than one block after the end of
    // the one before means that the input lost what lies between.
    void Follow(const AVFrame* frame) {
        const std::int64_t pts = frame->best_effort_timestamp;
        const int inRate = codec_->sample_rate;
        if (pts == AV_NOPTS_VALUE || inRate <= 0) {
            following_ = false;
            return;
        }
        const std::int64_t at = av_rescale_q(pts, format_->streams[stream_]->time_base, AVRational{1, inRate});
        const std::int64_t block =
            std::max<std::int64_t>(1, std::int64_t(kRecordBlockFloats / channels_) * inRate / rate_);
        if (following_ && seen_ >= inRate && at - next_ > block)
            lost_ += (at - next_ + block - 1) / block;
        next_ = at + frame->nb_samples;
        seen_ += frame->nb_samples;
        following_ = true;
    }

    // Decodes at least one more frame into pending_; false on a failure or timeout.
    bool Decode() {
        for (;;) {
            const int got = avcodec_receive_frame(codec_, frame_);
            if (got == 0) {
                Follow(frame_);
                const int room = swr_get_out_samples(swr_, frame_->nb_samples);
                std::vector<float> out(std::size_t(std::max(room, 0)) * std::size_t(channels_));
                std::uint8_t* dst = reinterpret_cast<std::uint8_t*>(out.data());
                const int n = swr_convert(swr_, &dst, room, const_cast<const std::uint8_t**>(frame_->extended_data),
                                          frame_->nb_samples);
                av_frame_unref(frame_);
                if (n < 0)
                    return false;
                pending_.insert(pending_.end(), out.begin(), out.begin() + std::ptrdiff_t(n) * channels_);
                return true;
            }
            if (got == AVERROR_EOF) {
                ended_ = true;
                return true;
            }
            if (got != AVERROR(EAGAIN))
                return false;
            deadline_ = Clock::now() + std::chrono::milliseconds(kCaptureTimeoutMs);
            const int read = av_read_frame(format_, packet_);
            if (read == AVERROR_EOF && file_) {
                avcodec_send_packet(codec_, nullptr);
                continue;
            }
            if (read < 0)
                return false; // the device failed, or the read timed out
            if (packet_->stream_index == stream_ && avcodec_send_packet(codec_, packet_) < 0) {
                av_packet_unref(packet_);
                return false;
            }
            av_packet_unref(packet_);
        }
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    int rate_ = 0, channels_ = 1;
    bool paced_ = false, file_ = false, started_ = false, ended_ = false;
    Clock::time_point start_{}, deadline_{};
    std::int64_t delivered_ = 0;
    bool following_ = false;
    std::int64_t next_ = 0, seen_ = 0, lost_ = 0; // input frames: where the next one is due, seen so far
    std::vector<float> pending_;
};

} // namespace

std::unique_ptr<CaptureSource> CaptureSource::Open(const std::string& input, int rate, int channels,
                                                   std::string* why) {
    std::string ignored;
    if (!why)
        why = &ignored;
    const std::size_t colon = input.find(':');
    if (colon == std::string::npos || colon == 0 || rate <= 0 || channels < 1 || channels > 2) {
        *why = "entrada de grabación no válida: " + input + " (se espera FORMATO:URL)";
        return nullptr;
    }
    const std::string kind = input.substr(0, colon), url = input.substr(colon + 1);
    if (kind == "v4l2") {
        *why = "la entrada v4l2 no tiene audio";
        return nullptr;
    }
    if (kind != "pulse" && kind != "alsa" && kind != "lavfi" && kind != "file") {
        *why = "tipo de entrada desconocido: " + kind;
        return nullptr;
    }
    std::error_code ec;
    if (kind == "file" && !std::filesystem::is_regular_file(url, ec)) { // a pipe would block the open
        *why = "el archivo " + url + " no existe o no es un archivo de sonido";
        return nullptr;
    }
    auto capture = std::make_unique<FFmpegCapture>();
    if (!capture->Open(kind, url, rate, channels, why))
        return nullptr;
    return capture;
}

} // namespace audioengine
