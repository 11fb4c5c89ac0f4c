// Media information and thumbnails of local files with FFmpeg.
#include "MediaInfoReader.h"

#include "AvPtr.h"
#include "Decoder.h"
#include "EngineError.h"
#include "VideoScaler.h"

#include "bits/BitWriter.h"

#include <algorithm>

namespace mediainfo {

namespace {
constexpr int kMaxThumbnailSide = 4096;
}

HRESULT MediaInfoReader::Open(const std::string& path) {
    if (demuxer_.IsOpen())
        return E_UNEXPECTED;
    if (HRESULT hr = source_.Open(path); FAILED(hr))
        return hr;
    if (HRESULT hr = demuxer_.Open(&source_, codecs::DemuxFamily::Any); FAILED(hr))
        return hr;
    // Cover pictures of audio files are not video.
    video_ = demuxer_.BestStream(AVMEDIA_TYPE_VIDEO);
    if (video_ >= 0 && (demuxer_.Stream(video_)->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        video_ = -1;
        for (int i = 0; i < demuxer_.StreamCount() && video_ < 0; ++i) {
            const AVStream* st = demuxer_.Stream(i);
            if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                !(st->disposition & AV_DISPOSITION_ATTACHED_PIC))
                video_ = i;
        }
    }
    audio_ = demuxer_.BestStream(AVMEDIA_TYPE_AUDIO);
    return S_OK;
}

double MediaInfoReader::DurationSeconds() const {
    return double(demuxer_.Duration()) / 1e7;
}

HRESULT MediaInfoReader::VideoSize(int* width, int* height) const {
    if (video_ < 0)
        return E_FAIL;
    const AVCodecParameters* p = demuxer_.Stream(video_)->codecpar;
    *width = p->width;
    *height = p->height;
    return S_OK;
}

HRESULT MediaInfoReader::FrameRate(double* fps) const {
    if (video_ < 0)
        return E_FAIL;
    const AVStream* st = demuxer_.Stream(video_);
    AVRational r = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    *fps = r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0;
    return S_OK;
}

HRESULT MediaInfoReader::AudioFormat(int* rate, int* channels, int* bits) const {
    if (audio_ < 0)
        return E_FAIL;
    const AVCodecParameters* p = demuxer_.Stream(audio_)->codecpar;
    *rate = p->sample_rate;
    *channels = p->ch_layout.nb_channels;
    bool pcm = p->codec_id >= AV_CODEC_ID_PCM_S16LE && p->codec_id < AV_CODEC_ID_ADPCM_IMA_QT;
    int depth = pcm ? av_get_bits_per_sample(p->codec_id) : 0;
    *bits = depth > 0 ? depth : 16;
    return S_OK;
}

std::vector<std::uint8_t> PackBitmap(const std::uint8_t* bgr, int stride, int width, int height) {
    const int rowBytes = (width * 3 + 3) & ~3;
    bits::BitWriter w(std::size_t(40 + rowBytes * height));
    w.LE32(40);                               // biSize
    w.LE32(std::uint32_t(width));             // biWidth
    w.LE32(std::uint32_t(height));            // biHeight: positive, rows bottom-up
    w.LE16(1);                                // biPlanes
    w.LE16(24);                               // biBitCount
    w.LE32(0);                                // biCompression: BI_RGB
    w.LE32(std::uint32_t(rowBytes * height)); // biSizeImage
    w.LE32(0);                                // biXPelsPerMeter
    w.LE32(0);                                // biYPelsPerMeter
    w.LE32(0);                                // biClrUsed
    w.LE32(0);                                // biClrImportant
    for (int y = height - 1; y >= 0; --y) {
        w.Bytes(bgr + std::ptrdiff_t(y) * stride, std::size_t(width) * 3);
        w.Fill(std::size_t(rowBytes - width * 3));
    }
    return w.Take();
}

// Decodes from the key frame before `seekTo` (100 ns, counted as the demuxer's times; at most
// `target`) to the first picture at or after `target`, or to the stream's last picture. With `skipEarlier` the pictures no
// other picture refers to are not decoded while their packets' times lie before the target: they
// can be neither the answer nor a reference of it. `reached` tells whether a picture at or after
// the target came.
HRESULT MediaInfoReader::DecodeAt(REFERENCE_TIME target, REFERENCE_TIME seekTo, bool skipEarlier, AVFrame* best,
                                  bool* reached) {
    const AVStream* st = demuxer_.Stream(video_);
    // One thread: for the few dozen pictures of a thumbnail, starting the decoder's own threads
    // (at the reader's low priority) cost more time than they saved, even at 1080p, and held a
    // frame per thread.
    codecs::Decoder decoder;
    if (HRESULT hr = decoder.Open(st->codecpar, st->time_base, 1); FAILED(hr))
        return hr;
    // The decoder is ours alone; libavcodec reads skip_frame afresh for every packet it is given.
    AVCodecContext* ctx = const_cast<AVCodecContext*>(decoder.Context());
    demuxer_.Seek(seekTo);

    codecs::PacketPtr pkt = codecs::MakePacket();
    codecs::FramePtr frame = codecs::MakeFrame();
    bool have = false, done = false, ended = false;
    *reached = false;
    while (!done) {
        HRESULT hr = ended ? S_FALSE : demuxer_.ReadPacket(pkt.get());
        if (hr == S_OK && pkt->stream_index != video_)
            continue;
        if (hr != S_OK) {
            if (ended)
                break;
            ended = true;
            decoder.Send(nullptr);
        } else {
            // A picture shows no earlier than its packet's presentation and decoding times.
            bool early = false;
            if (skipEarlier && pkt->pts != AV_NOPTS_VALUE) {
                std::int64_t latest = pkt->dts != AV_NOPTS_VALUE ? std::max(pkt->pts, pkt->dts) : pkt->pts;
                early = av_rescale_q(latest, pkt->time_base, codecs::kTime100ns) < target;
            }
            ctx->skip_frame = early ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            decoder.Send(pkt.get());
        }
        while (decoder.Receive(frame.get()) == S_OK) {
            av_frame_unref(best);
            av_frame_move_ref(best, frame.get());
            have = true;
            if (best->pts == AV_NOPTS_VALUE || best->pts >= target) {
                *reached = true;
                done = true;
                break;
            }
        }
    }
    return have ? S_OK : E_FAIL;
}

HRESULT MediaInfoReader::Thumbnail(double seconds, int width, int height, std::vector<std::uint8_t>* bitmap) {
    if (!bitmap)
        return E_POINTER;
    if (video_ < 0)
        return E_FAIL;
    if (width <= 0 || height <= 0 || width > kMaxThumbnailSide || height > kMaxThumbnailSide)
        return E_INVALIDARG;
    // The demuxer's times already count from the file's start (a program or transport stream's
    // first time stamp is not 0), as the position does.
    const REFERENCE_TIME target = std::max<REFERENCE_TIME>(REFERENCE_TIME(seconds * 1e7), 0);
    codecs::FramePtr best = codecs::MakeFrame();
    bool reached = false;
    HRESULT hr = DecodeAt(target, target, true, best.get(), &reached);
    // A seek near the end of a stream without an index (a program or transport stream) can land
    // past the last key frame, where nothing decodes: then the run starts at the beginning.
    if (FAILED(hr) && target > 0)
        hr = DecodeAt(target, 0, true, best.get(), &reached);
    if (FAILED(hr))
        return hr;
    // Past the end the answer is the stream's last picture, which may be one that was left out.
    if (!reached) {
        hr = DecodeAt(target, target, false, best.get(), &reached);
        if (FAILED(hr) && target > 0)
            hr = DecodeAt(target, 0, false, best.get(), &reached);
        if (FAILED(hr))
            return hr;
    }
    codecs::VideoScaler scaler;
    scaler.Configure(width, height, AV_PIX_FMT_BGR24);
    codecs::FramePtr bgr = codecs::MakeFrame();
    if (HRESULT hr = scaler.Convert(best.get(), bgr.get()); FAILED(hr))
        return hr;
    *bitmap = PackBitmap(bgr->data[0], bgr->linesize[0], width, height);
    return S_OK;
}

} // namespace mediainfo
