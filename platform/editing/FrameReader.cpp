// FrameReader: seek once, then decode forward while the asked times stay in reach.
#include "FrameReader.h"
#include "editing/DecodeLoop.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <cstring>
#include <mutex>

namespace editing {
namespace {
// Times up to this far ahead are decoded forward rather than sought, whatever the index says (an
// index entry need not be a picture's time: ASF files list one a second).
constexpr REFERENCE_TIME kForwardReach = 10'000'000;

REFERENCE_TIME FramePts(const AVFrame* f) {
    return f->pts == AV_NOPTS_VALUE ? 0 : f->pts;
}
} // namespace

HRESULT FrameReader::Open(codecs::Demuxer* demuxer, int streamIndex) {
    if (!demuxer || !demuxer->IsOpen() || streamIndex < 0 || streamIndex >= demuxer->StreamCount())
        return E_INVALIDARG;
    const AVStream* st = demuxer->Stream(streamIndex);
    if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
        return E_INVALIDARG;
    decodeAhead_.Stop();
    if (HRESULT hr = decoder_.Open(st->codecpar, st->time_base); FAILED(hr))
        return hr;
    demuxer_ = demuxer;
    stream_ = streamIndex;
    haveCurrent_ = havePending_ = ended_ = drained_ = false;
    av_frame_unref(pending_.get());
    av_frame_unref(pendingPicture_.get());
    return S_OK;
}

bool FrameReader::ForwardReaches(REFERENCE_TIME time) const {
    if (!haveCurrent_ || time < FramePts(current_.get()))
        return false;
    REFERENCE_TIME now = FramePts(havePending_ ? pending_.get() : current_.get());
    if (time - now <= kForwardReach || ended_)
        return true;
    // The key frame at or before `time`: when it is not after the frame in hand, decoding forward
    // reaches `time` without passing another key frame a seek would have used.
    AVStream* st = const_cast<AVStream*>(demuxer_->Stream(stream_));
    // The decoding thread's reads may add to the index meanwhile.
    std::lock_guard lock(decodeAhead_.DemuxLock());
    if (avformat_index_get_entries_count(st) > 0) {
        std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        std::int64_t ts = av_rescale_q(time, codecs::kTime100ns, st->time_base) + start;
        const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(st, ts, AVSEEK_FLAG_BACKWARD);
        if (key && key->timestamp != AV_NOPTS_VALUE)
            return av_rescale_q(key->timestamp - start, st->time_base, codecs::kTime100ns) <= now;
    }
    return false;
}

HRESULT FrameReader::Restart(REFERENCE_TIME time) {
    ++seeks_;
    decodeAhead_.Stop();
    decoder_.Flush();
    haveCurrent_ = havePending_ = ended_ = drained_ = false;
    av_frame_unref(pending_.get());
    av_frame_unref(pendingPicture_.get());
    return demuxer_->Seek(time < 0 ? 0 : time);
}

HRESULT FrameReader::DecodeNext() {
    HRESULT hr;
    if (ahead_) {
        if (!decodeAhead_.Running()) {
            DecodeAhead::Prepare prepare;
            if (aheadWidth_ > 0)
                prepare = [this, w = aheadWidth_, h = aheadHeight_](const AVFrame* in, AVFrame* out) {
                    return aheadPictures_.Make(in, w, h, out);
                };
            decodeAhead_.Start(demuxer_, &decoder_, stream_, std::move(prepare));
        }
        hr = decodeAhead_.Next(pending_.get(), pendingPicture_.get());
    } else {
        av_frame_unref(pendingPicture_.get());
        hr = DecodeNextFrame(*demuxer_, decoder_, stream_, packet_.get(), drained_, pending_.get());
    }
    if (hr == S_OK) {
        ++decoded_;
        havePending_ = true;
    } else if (hr == S_FALSE) {
        ended_ = true;
    }
    return hr;
}

HRESULT FrameReader::ShowAt(REFERENCE_TIME time) {
    if (!ForwardReaches(time))
        if (HRESULT hr = Restart(time); FAILED(hr))
            return hr;
    for (;;) {
        if (havePending_) {
            if (haveCurrent_ && FramePts(pending_.get()) > time)
                break;
            av_frame_unref(current_.get());
            av_frame_move_ref(current_.get(), pending_.get());
            av_frame_unref(currentPicture_.get());
            av_frame_move_ref(currentPicture_.get(), pendingPicture_.get());
            haveCurrent_ = true;
            havePending_ = false;
        }
        HRESULT hr = ended_ ? S_FALSE : DecodeNext();
        if (FAILED(hr)) {
            // Damaged data further on: the frame in hand is the last one this stream shows.
            if (!haveCurrent_)
                return E_FAIL;
            ended_ = true;
            break;
        }
        if (hr == S_FALSE)
            break;
    }
    return haveCurrent_ ? S_OK : E_FAIL;
}

HRESULT FrameReader::PictureAt(REFERENCE_TIME time, int width, int height, std::uint8_t* rows) {
    if (!IsOpen())
        return E_UNEXPECTED;
    if (width <= 0 || height <= 0 || !rows)
        return E_INVALIDARG;
    if (HRESULT hr = ShowAt(time); FAILED(hr))
        return hr;
    scaler_.Configure(width, height, AV_PIX_FMT_BGR24);
    if (HRESULT hr = scaler_.Convert(current_.get(), bgr_.get()); FAILED(hr))
        return hr;
    const int stride = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = rows + std::size_t(height - 1 - y) * stride;
        std::memcpy(out, bgr_->data[0] + std::size_t(y) * bgr_->linesize[0], std::size_t(width) * 3);
        std::memset(out + width * 3, 0, std::size_t(stride - width * 3));
    }
    // The picture's memory goes back to the scaler's pool for the next one.
    av_frame_unref(bgr_.get());
    return S_OK;
}

HRESULT FrameReader::BgrxPictureAt(REFERENCE_TIME time, int width, int height, const std::uint32_t** pixels) {
    if (!IsOpen())
        return E_UNEXPECTED;
    if (width <= 0 || height <= 0 || !pixels)
        return E_INVALIDARG;
    // The decoding thread, once started, converts to the size asked when it started.
    if (!decodeAhead_.Running()) {
        aheadWidth_ = width;
        aheadHeight_ = height;
    }
    if (HRESULT hr = ShowAt(time); FAILED(hr))
        return hr;
    if (!BgrxPictures::Holds(currentPicture_.get(), width, height))
        if (HRESULT hr = pictures_.Make(current_.get(), width, height, currentPicture_.get()); FAILED(hr))
            return hr;
    *pixels = BgrxPictures::Pixels(currentPicture_.get());
    return S_OK;
}

} // namespace editing
