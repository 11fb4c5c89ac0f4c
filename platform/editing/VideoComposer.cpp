// The video group's composition.
#include "editing/VideoComposer.h"

#include "editing/RowBands.h"
#include "editing/WipeMask.h"

#include <algorithm>
#include <cmath>

namespace editing {

VideoComposer::VideoComposer(const TimelinePlan& plan) : plan_(plan), width_(plan.width), height_(plan.height) {
    frame_.resize(std::size_t(width_) * std::size_t(height_));
}

HRESULT VideoComposer::Open() {
    for (const PlanVideoLayer& layer : plan_.video)
        for (const PlanClip& clip : layer.clips) {
            if (readers_.count(clip.path))
                continue;
            auto reader = std::make_unique<VideoClipReader>();
            if (HRESULT hr = reader->Open(clip.path); FAILED(hr))
                return hr;
            // A still's reader (a decoder holding a picture of many megapixels) is opened again
            // only while its one frame is scaled: a long show keeps one such picture at a time.
            if (reader->IsStill())
                stills_.insert(clip.path);
            readers_[clip.path] = reader->IsStill() ? nullptr : std::move(reader);
        }
    return S_OK;
}

HRESULT VideoComposer::ClipPicture(const PlanClip& clip, LONGLONG time, std::uint32_t* out) {
    const std::size_t pixels = std::size_t(width_) * std::size_t(height_);
    const bool still = stills_.count(clip.path) != 0;
    const std::string key = clip.path + '\n' + std::to_string(clip.stretch);
    if (still && stillKey_ == key) {
        std::copy(still_.begin(), still_.end(), out);
        return S_OK;
    }
    std::unique_ptr<VideoClipReader> stillReader;
    VideoClipReader* reader = readers_[clip.path].get();
    if (still) {
        stillReader = std::make_unique<VideoClipReader>();
        if (HRESULT hr = stillReader->Open(clip.path); FAILED(hr))
            return hr;
        reader = stillReader.get();
    }
    if (!reader || !reader->HasVideo())
        return S_FALSE;
    LONGLONG media = clip.mstart;
    if (clip.stop > clip.start)
        media += LONGLONG(double(time - clip.start) * double(clip.mstop - clip.mstart) / double(clip.stop - clip.start));
    HRESULT hr = ScaledPicture(*reader, clip.stretch, media, out);
    if (hr == S_OK && still) {
        still_.assign(out, out + pixels);
        stillKey_ = key;
    }
    return hr;
}

HRESULT VideoComposer::ScaledPicture(VideoClipReader& reader, long stretch, LONGLONG media, std::uint32_t* out) {
    int w = 0, h = 0;
    if (stretch == RESIZEF_PRESERVEASPECTRATIO && reader.DisplaySize(&w, &h))
        return FittedPicture(reader, media, w, h, out);
    const std::uint32_t* pixels = nullptr;
    if (HRESULT hr = reader.PictureAt(media, width_, height_, &pixels); FAILED(hr))
        return hr;
    std::copy(pixels, pixels + std::size_t(width_) * std::size_t(height_), out);
    return S_OK;
}

// The picture scaled to the largest size of its own aspect that fits the frame, centred on black.
HRESULT VideoComposer::FittedPicture(VideoClipReader& reader, LONGLONG media, int pictureWidth, int pictureHeight,
                                     std::uint32_t* out) {
    const double scale = std::min(double(width_) / pictureWidth, double(height_) / pictureHeight);
    const int w = std::clamp(int(pictureWidth * scale + 0.5), 1, width_);
    const int h = std::clamp(int(pictureHeight * scale + 0.5), 1, height_);
    const std::uint32_t* pixels = nullptr;
    if (HRESULT hr = reader.PictureAt(media, w, h, &pixels); FAILED(hr))
        return hr;
    if (w < width_ || h < height_)
        std::fill(out, out + std::size_t(width_) * std::size_t(height_), 0u);
    const int left = (width_ - w) / 2, top = (height_ - h) / 2;
    for (int y = 0; y < h; ++y)
        std::copy(pixels + std::size_t(y) * std::size_t(w), pixels + std::size_t(y + 1) * std::size_t(w),
                  out + std::size_t(top + y) * std::size_t(width_) + std::size_t(left));
    return S_OK;
}

void VideoComposer::Blend(const PlanTransition& tr, LONGLONG time, const std::uint32_t* frame,
                          std::uint32_t* picture) {
    const double p = std::clamp(double(time - tr.start) / double(tr.stop - tr.start), 0.0, 1.0);
    // Swapped inputs run from this track's picture to the one below, otherwise the other way.
    // Each pixel depends only on the same pixel of both, so the result is written in place.
    const std::uint32_t* from = tr.swap ? frame : picture;
    const std::uint32_t* to = tr.swap ? picture : frame;
    const std::size_t width = std::size_t(width_);
    if (tr.wipe && tr.code != 0) {
        std::vector<std::uint8_t> mask = WipeMask(tr.code, width_, height_, p);
        ForRowBands(height_, [&](int first, int end) {
            for (std::size_t i = std::size_t(first) * width; i < std::size_t(end) * width; ++i)
                picture[i] = mask[i] ? to[i] : from[i];
        });
        return;
    }
    const int w = int(std::lround(p * 256));
    ForRowBands(height_, [&](int first, int end) {
        for (std::size_t i = std::size_t(first) * width; i < std::size_t(end) * width; ++i) {
            std::uint32_t a = from[i], b = to[i], r = 0;
            for (int s = 0; s < 24; s += 8) {
                int ca = int(a >> s & 0xFF), cb = int(b >> s & 0xFF);
                r |= std::uint32_t((ca * (256 - w) + cb * w + 128) >> 8) << s;
            }
            picture[i] = r;
        }
    });
}

HRESULT VideoComposer::Compose(LONGLONG time, std::uint32_t* picture) {
    std::fill(picture, picture + std::size_t(width_) * std::size_t(height_), 0u);
    for (const PlanVideoLayer& layer : plan_.video)
        for (const PlanClip& clip : layer.clips) {
            if (time < clip.start || time >= clip.stop)
                continue;
            const PlanTransition* tr = nullptr;
            for (const PlanTransition& t : layer.transitions)
                if (time >= t.start && time < t.stop)
                    tr = &t;
            // Outside a transition the clip covers the whole picture: it is drawn into it
            // directly (a clip without video leaves it as it was).
            HRESULT hr = ClipPicture(clip, time, tr ? frame_.data() : picture);
            if (FAILED(hr))
                return hr;
            if (hr == S_FALSE)
                continue;
            if (tr)
                Blend(*tr, time, frame_.data(), picture);
        }
    return S_OK;
}

void BgrxToI420(const std::uint32_t* picture, int width, int height, std::uint8_t* out) {
    std::uint8_t* yp = out;
    std::uint8_t* up = out + std::size_t(width) * std::size_t(height);
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    std::uint8_t* vp = up + std::size_t(cw) * std::size_t(ch);
    auto rgb = [&](int x, int y, int* r, int* g, int* b) {
        std::uint32_t px = picture[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        *b = int(px & 0xFF);
        *g = int(px >> 8 & 0xFF);
        *r = int(px >> 16 & 0xFF);
    };
    // Bands of chroma rows, each with the two luma rows it covers.
    ForRowBands(ch, [&](int first, int end) {
        for (int y = 2 * first; y < std::min(height, 2 * end); ++y)
            for (int x = 0; x < width; ++x) {
                int r, g, b;
                rgb(x, y, &r, &g, &b);
                yp[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    std::uint8_t((66 * r + 129 * g + 25 * b + 128) / 256 + 16);
            }
        for (int y = first; y < end; ++y)
            for (int x = 0; x < cw; ++x) {
                int sr = 0, sg = 0, sb = 0, k = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        int px = std::min(2 * x + dx, width - 1), py = std::min(2 * y + dy, height - 1);
                        int r, g, b;
                        rgb(px, py, &r, &g, &b);
                        sr += r;
                        sg += g;
                        sb += b;
                        ++k;
                    }
                sr /= k;
                sg /= k;
                sb /= k;
                up[std::size_t(y) * std::size_t(cw) + std::size_t(x)] =
                    std::uint8_t(std::clamp((-38 * sr - 74 * sg + 112 * sb + 128) / 256 + 128, 0, 255));
                vp[std::size_t(y) * std::size_t(cw) + std::size_t(x)] =
                    std::uint8_t(std::clamp((112 * sr - 94 * sg - 18 * sb + 128) / 256 + 128, 0, 255));
            }
    });
}

} // namespace editing
