// Media information and thumbnails of local files with FFmpeg.
#include "MediaInfoReader.h"

#include "AvPtr.h"
#include "Decoder.h"
#include "EngineError.h"
#include "VideoScaler.h"

#include "bits/BitWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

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
// `target`) to the first picture at or after `target`, or to the stream's last picture. With
// `skipEarlier` the pictures no other picture refers to are not decoded while their packets'
// times lie before the target: they can be neither the answer nor a reference of it.
HRESULT MediaInfoReader::DecodeAt(REFERENCE_TIME target, REFERENCE_TIME seekTo, bool skipEarlier, AVFrame* best,
                                  DecodeRun* run) {
    const AVStream* st = demuxer_.Stream(video_);
    // One thread: for the few dozen pictures of a thumbnail, starting the decoder's own threads
    // (at the reader's low priority) cost more time than they saved, even at 1080p, and held a
    // frame per thread.
    codecs::Decoder decoder;
    if (HRESULT hr = decoder.Open(st->codecpar, st->time_base, 1); FAILED(hr))
        return hr;
    // The decoder is ours alone; libavcodec reads skip_frame afresh for every packet it is given.
    AVCodecContext* ctx = const_cast<AVCodecContext*>(decoder.Context());
    if (seekTo > 0)
        demuxer_.Seek(seekTo);
    else
        demuxer_.Rewind();

    codecs::PacketPtr pkt = codecs::MakePacket();
    codecs::FramePtr frame = codecs::MakeFrame();
    bool have = false, done = false, ended = false, keySeen = false;
    *run = DecodeRun{};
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
            // Packets without a presentation time (AVI's times count the pictures in coding order)
            // leave the decoder to time the pictures by counting them, which needs every one of
            // them: from the first such packet on, nothing is left out.
            if (pkt->pts == AV_NOPTS_VALUE) {
                run->counted = true;
                skipEarlier = false;
            }
            // A picture shows no earlier than its packet's presentation and decoding times.
            bool early = false;
            if (skipEarlier) {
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
            keySeen = keySeen || best->key_frame;
            if (best->pts == AV_NOPTS_VALUE || best->pts >= target) {
                run->reached = true;
                done = true;
                break;
            }
            // a picture before the target after a key picture: all from here on decode
            run->settled = run->settled || keySeen;
        }
    }
    // Past the end the last picture is the answer: right when it came after a key picture.
    if (!run->reached)
        run->settled = keySeen;
    return have ? S_OK : E_FAIL;
}

HRESULT MediaInfoReader::DecodeSettled(REFERENCE_TIME target, bool skipEarlier, AVFrame* best, DecodeRun* run) {
    // From the target, then from ever earlier points, until the run shows its picture is right or
    // starts at the beginning. A seek into a stream without an index (a program or transport
    // stream), or to a key picture whose leading pictures refer to the group before it, can start
    // a run too late for the pictures at the target to come out. A longer way back than the last
    // step is not taken: a stream whose key pictures lie further apart, or are not marked, keeps
    // the last run's picture.
    static constexpr REFERENCE_TIME kWaysBack[] = {0, 10'000'000, 30'000'000, 100'000'000, 300'000'000};
    HRESULT result = E_FAIL;
    codecs::FramePtr picture = codecs::MakeFrame();
    for (REFERENCE_TIME back : kWaysBack) {
        const REFERENCE_TIME seekTo = std::max<REFERENCE_TIME>(target - back, 0);
        DecodeRun here;
        // A seek near the end of a stream without an index can land past the last key picture,
        // where nothing decodes: that run gives no picture, and an earlier start follows.
        if (SUCCEEDED(DecodeAt(target, seekTo, skipEarlier, picture.get(), &here))) {
            av_frame_unref(best);
            av_frame_move_ref(best, picture.get());
            *run = here;
            result = S_OK;
            if (here.settled)
                break;
        }
        if (seekTo == 0)
            break;
    }
    return result;
}

HRESULT MediaInfoReader::DecodePicture(REFERENCE_TIME target, AVFrame* best, bool* counted) {
    DecodeRun run;
    if (HRESULT hr = DecodeSettled(target, true, best, &run); FAILED(hr))
        return hr;
    *counted = run.counted;
    // Past the end the answer is the stream's last picture, which may be one that was left out.
    if (!run.reached) {
        if (HRESULT hr = DecodeSettled(target, false, best, &run); FAILED(hr))
            return hr;
        *counted = *counted || run.counted;
    }
    return S_OK;
}

REFERENCE_TIME MediaInfoReader::FirstPictureTime() {
    if (firstPicture_ < 0) {
        codecs::FramePtr first = codecs::MakeFrame();
        DecodeRun run;
        const bool ok = SUCCEEDED(DecodeAt(std::numeric_limits<REFERENCE_TIME>::min(), 0, false, first.get(), &run));
        firstPicture_ = ok && first->pts != AV_NOPTS_VALUE ? std::max<REFERENCE_TIME>(first->pts, 0) : 0;
    }
    return firstPicture_;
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
    bool counted = false;
    if (HRESULT hr = DecodePicture(target, best.get(), &counted); FAILED(hr))
        return hr;
    // AVI's pictures, timed by counting them, start at the decoder's delay (a picture with B
    // pictures), not at 0: there the position counts from the first picture's time. Program and
    // transport streams whose packets lack some times keep the times they carry.
    const char* format = demuxer_.FormatName();
    if (counted && format && std::strcmp(format, "avi") == 0) {
        if (const REFERENCE_TIME origin = FirstPictureTime(); origin > 0) {
            if (HRESULT hr = DecodePicture(target + origin, best.get(), &counted); FAILED(hr))
                return hr;
        }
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
