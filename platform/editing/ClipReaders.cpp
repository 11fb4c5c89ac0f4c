// The clip readers of the render engine.
#include "editing/ClipReaders.h"
#include "editing/DecodeLoop.h"

#include <algorithm>

namespace editing {

HRESULT VideoClipReader::Open(const std::string& path) {
    if (HRESULT hr = file_.Open(path); FAILED(hr))
        return hr;
    if (HRESULT hr = demuxer_.Open(&file_, codecs::DemuxFamily::Any); FAILED(hr))
        return hr;
    int stream = demuxer_.BestStream(AVMEDIA_TYPE_VIDEO);
    if (stream < 0)
        return S_FALSE;
    stream_ = stream;
    HRESULT hr = frames_.Open(&demuxer_, stream);
    // The composition asks picture after picture: the next ones are decoded meanwhile.
    frames_.SetDecodeAhead(!IsStill());
    return hr;
}

bool VideoClipReader::IsStill() const {
    if (stream_ < 0)
        return false;
    const AVStream* st = demuxer_.Stream(stream_);
    const AVCodecID id = st->codecpar->codec_id;
    return (id == AV_CODEC_ID_MJPEG || id == AV_CODEC_ID_PNG || id == AV_CODEC_ID_BMP) && st->nb_frames <= 1;
}

bool VideoClipReader::DisplaySize(int* width, int* height) const {
    if (stream_ < 0)
        return false;
    const AVCodecParameters* par = demuxer_.Stream(stream_)->codecpar;
    if (par->width <= 0 || par->height <= 0)
        return false;
    double w = par->width;
    if (par->sample_aspect_ratio.num > 0 && par->sample_aspect_ratio.den > 0)
        w = w * par->sample_aspect_ratio.num / par->sample_aspect_ratio.den;
    *width = int(w + 0.5);
    *height = par->height;
    return *width > 0;
}

HRESULT VideoClipReader::PictureAt(REFERENCE_TIME mediaTime, int width, int height,
                                   const std::uint32_t** pixels) {
    return frames_.BgrxPictureAt(mediaTime, width, height, pixels);
}

HRESULT AudioClipReader::Open(const std::string& path, int rate, int channels) {
    if (HRESULT hr = file_.Open(path); FAILED(hr))
        return hr;
    if (HRESULT hr = demuxer_.Open(&file_, codecs::DemuxFamily::Any); FAILED(hr))
        return hr;
    stream_ = demuxer_.BestStream(AVMEDIA_TYPE_AUDIO);
    if (stream_ < 0)
        return S_FALSE;
    const AVStream* st = demuxer_.Stream(stream_);
    if (HRESULT hr = decoder_.Open(st->codecpar, st->time_base); FAILED(hr))
        return hr;
    rate_ = rate;
    channels_ = channels;
    return S_OK;
}

HRESULT AudioClipReader::SeekTo(LONGLONG first) {
    buffer_.clear();
    ended_ = drained_ = false;
    started_ = false; // the first decoded frame sets where the buffer starts
    decoder_.Flush();
    resampler_.Configure(rate_, channels_, AV_SAMPLE_FMT_S16);
    return demuxer_.Seek(first * 10'000'000 / rate_);
}

HRESULT AudioClipReader::DecodeMore() {
    codecs::FramePtr frame = codecs::MakeFrame();
    codecs::FramePtr out = codecs::MakeFrame();
    HRESULT hr = DecodeNextFrame(demuxer_, decoder_, stream_, packet_.get(), drained_, frame.get());
    if (hr != S_OK)
        return hr;
    if (!started_) {
        REFERENCE_TIME pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : 0;
        bufferStart_ = pts * rate_ / 10'000'000;
        started_ = true;
    }
    if (HRESULT c = resampler_.Convert(frame.get(), out.get()); FAILED(c))
        return c;
    const auto* s = reinterpret_cast<const std::int16_t*>(out->data[0]);
    if (out->nb_samples > 0 && s)
        buffer_.insert(buffer_.end(), s, s + std::size_t(out->nb_samples) * std::size_t(channels_));
    return S_OK;
}

HRESULT AudioClipReader::AddTo(LONGLONG first, long count, float gain, float* mix) {
    if (!HasAudio() || count <= 0)
        return S_OK;
    const LONGLONG have = LONGLONG(buffer_.size()) / channels_;
    if (!started_ || first < bufferStart_ || first > bufferStart_ + have + rate_)
        if (HRESULT hr = SeekTo(first); FAILED(hr))
            return hr;
    while (!ended_ && (!started_ || bufferStart_ + LONGLONG(buffer_.size()) / channels_ < first + count)) {
        HRESULT hr = DecodeMore();
        if (FAILED(hr))
            return hr;
        if (hr == S_FALSE)
            ended_ = true;
    }
    // What lies before `first` is not needed again.
    if (started_ && first > bufferStart_) {
        LONGLONG drop = std::min<LONGLONG>(first - bufferStart_, LONGLONG(buffer_.size()) / channels_);
        buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(drop * channels_));
        bufferStart_ += drop;
    }
    if (!started_)
        return S_OK;
    for (long i = 0; i < count; ++i) {
        LONGLONG at = first + i - bufferStart_;
        if (at < 0)
            continue;
        if (std::size_t((at + 1) * channels_) > buffer_.size())
            break;
        for (int c = 0; c < channels_; ++c)
            mix[std::size_t(i) * std::size_t(channels_) + std::size_t(c)] +=
                gain * float(buffer_[std::size_t(at * channels_ + c)]);
    }
    return S_OK;
}

} // namespace editing
