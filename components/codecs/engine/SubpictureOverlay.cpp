// DVD subpicture decoding and drawing.
#include "SubpictureOverlay.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdio>
#include <string>

namespace codecs {
namespace {

constexpr std::int64_t kMsTo100ns = 10'000;
// Pictures kept: enough for overlapping ones, bounded for a stream that never clears.
constexpr std::size_t kMaxShown = 8;

std::uint8_t Clamp255(int v) {
    return std::uint8_t(std::clamp(v, 0, 255));
}

} // namespace

SubpictureOverlay::~SubpictureOverlay() = default;

std::string SubpictureOverlay::PaletteOption(const std::array<std::uint32_t, 16>& yCrCb) {
    std::string text;
    for (std::uint32_t c : yCrCb) {
        const int y = int((c >> 16) & 0xFF), cr = int((c >> 8) & 0xFF) - 128, cb = int(c & 0xFF) - 128;
        const int yy = (y - 16) * 298;
        const int r = Clamp255((yy + 409 * cr + 128) >> 8);
        const int g = Clamp255((yy - 100 * cb - 208 * cr + 128) >> 8);
        const int b = Clamp255((yy + 516 * cb + 128) >> 8);
        char part[8];
        std::snprintf(part, sizeof part, "%02x%02x%02x", r, g, b);
        if (!text.empty())
            text += ',';
        text += part;
    }
    return text;
}

HRESULT SubpictureOverlay::Open() {
    Close();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVD_SUBTITLE);
    if (!codec)
        return E_FAIL;
    CodecContextPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx)
        return E_OUTOFMEMORY;
    AVDictionary* options = nullptr;
    if (palette_)
        av_dict_set(&options, "palette", PaletteOption(*palette_).c_str(), 0);
    const int r = avcodec_open2(ctx.get(), codec, &options);
    av_dict_free(&options);
    if (r < 0)
        return E_FAIL;
    ctx_ = std::move(ctx);
    return S_OK;
}

void SubpictureOverlay::Close() {
    ctx_.reset();
    shown_.clear();
    last_ = 0;
}

HRESULT SubpictureOverlay::Decode(const std::uint8_t* data, int size, std::int64_t time) {
    if (!ctx_)
        return E_UNEXPECTED;
    if (!data || size <= 0)
        return S_FALSE;
    PacketPtr pkt = MakePacket();
    if (!pkt || av_new_packet(pkt.get(), size) < 0)
        return E_OUTOFMEMORY;
    std::copy(data, data + size, pkt->data);
    if (time == AV_NOPTS_VALUE)
        time = last_;
    last_ = time;
    AVSubtitle sub{};
    int got = 0;
    if (avcodec_decode_subtitle2(ctx_.get(), &sub, &got, pkt.get()) < 0)
        return S_FALSE;
    if (!got)
        return S_FALSE;
    Shown shown;
    shown.start = time + std::int64_t(sub.start_display_time) * kMsTo100ns;
    if (sub.end_display_time > sub.start_display_time && sub.end_display_time != UINT32_MAX)
        shown.end = time + std::int64_t(sub.end_display_time) * kMsTo100ns;
    for (unsigned i = 0; i < sub.num_rects; ++i) {
        const AVSubtitleRect* r = sub.rects[i];
        if (r->type != SUBTITLE_BITMAP || r->w <= 0 || r->h <= 0 || !r->data[0] || !r->data[1])
            continue;
        Rect rect;
        rect.x = r->x;
        rect.y = r->y;
        rect.w = r->w;
        rect.h = r->h;
        rect.pixels.resize(std::size_t(r->w) * std::size_t(r->h));
        for (int row = 0; row < r->h; ++row)
            std::copy_n(r->data[0] + std::ptrdiff_t(row) * r->linesize[0], r->w,
                        rect.pixels.begin() + std::ptrdiff_t(row) * r->w);
        const int colours = std::clamp(r->nb_colors, 0, 256);
        std::copy_n(reinterpret_cast<const std::uint32_t*>(r->data[1]), colours, rect.colours.begin());
        shown.rects.push_back(std::move(rect));
    }
    avsubtitle_free(&sub);
    // A new picture ends the one before it when that had no end of its own.
    for (auto& s : shown_)
        if (s.end < 0 || s.end > shown.start)
            s.end = shown.start;
    shown_.push_back(std::move(shown));
    if (shown_.size() > kMaxShown)
        shown_.erase(shown_.begin());
    return S_OK;
}

bool SubpictureOverlay::ShowsAt(std::int64_t time) const {
    for (const Shown& s : shown_)
        if (time >= s.start && (s.end < 0 || time < s.end) && !s.rects.empty())
            return true;
    return false;
}

void SubpictureOverlay::Draw(AVFrame* picture, std::int64_t time) const {
    if (!picture || picture->format != AV_PIX_FMT_YUV420P)
        return;
    for (const Shown& s : shown_) {
        if (time < s.start || (s.end >= 0 && time >= s.end))
            continue;
        for (const Rect& r : s.rects) {
            const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
            const int x1 = std::min(r.x + r.w, picture->width), y1 = std::min(r.y + r.h, picture->height);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const std::uint32_t argb =
                        r.colours[r.pixels[std::size_t(y - r.y) * std::size_t(r.w) + std::size_t(x - r.x)]];
                    const int a = int(argb >> 24);
                    if (a == 0)
                        continue;
                    const int cr = int((argb >> 16) & 0xFF), cg = int((argb >> 8) & 0xFF), cb = int(argb & 0xFF);
                    const int py = ((66 * cr + 129 * cg + 25 * cb + 128) >> 8) + 16;
                    std::uint8_t& Y = picture->data[0][std::ptrdiff_t(y) * picture->linesize[0] + x];
                    Y = Clamp255((py * a + Y * (255 - a)) / 255);
                    if ((x & 1) || (y & 1))
                        continue;
                    const int pu = ((-38 * cr - 74 * cg + 112 * cb + 128) >> 8) + 128;
                    const int pv = ((112 * cr - 94 * cg - 18 * cb + 128) >> 8) + 128;
                    std::uint8_t& U = picture->data[1][std::ptrdiff_t(y / 2) * picture->linesize[1] + x / 2];
                    std::uint8_t& V = picture->data[2][std::ptrdiff_t(y / 2) * picture->linesize[2] + x / 2];
                    U = Clamp255((pu * a + U * (255 - a)) / 255);
                    V = Clamp255((pv * a + V * (255 - a)) / 255);
                }
            }
        }
    }
}

} // namespace codecs
