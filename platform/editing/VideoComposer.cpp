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
    // The picture starts black; it is filled only where no clip covers it first.
    bool drawn = false;
    auto black = [&] { std::fill(picture, picture + std::size_t(width_) * std::size_t(height_), 0u); };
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
            if (tr) {
                if (!drawn)
                    black();
                Blend(*tr, time, frame_.data(), picture);
            }
            drawn = true;
        }
    if (!drawn)
        black();
    return S_OK;
}

namespace {
inline int Blue(std::uint32_t px) { return int(px & 0xFF); }
inline int Green(std::uint32_t px) { return int(px >> 8 & 0xFF); }
inline int Red(std::uint32_t px) { return int(px >> 16 & 0xFF); }

// One row of luma.
void LumaRow(const std::uint32_t* __restrict in, int width, std::uint8_t* __restrict out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t px = in[x];
        out[x] = std::uint8_t((66 * Red(px) + 129 * Green(px) + 25 * Blue(px) + 128) / 256 + 16);
    }
}

// One row of both chroma planes from the two picture rows it covers (the same row twice at the
// bottom of an odd height): each sample from the mean of its 2 x 2 pixels, the last column's
// right neighbour being itself for an odd width.
void ChromaRow(const std::uint32_t* __restrict top, const std::uint32_t* __restrict bottom, int width,
               std::uint8_t* __restrict u, std::uint8_t* __restrict v) {
    auto sample = [&](int x, int right) {
        const std::uint32_t a = top[2 * x], b = top[right], c = bottom[2 * x], d = bottom[right];
        const int r = (Red(a) + Red(b) + Red(c) + Red(d)) / 4;
        const int g = (Green(a) + Green(b) + Green(c) + Green(d)) / 4;
        const int bl = (Blue(a) + Blue(b) + Blue(c) + Blue(d)) / 4;
        u[x] = std::uint8_t(std::clamp((-38 * r - 74 * g + 112 * bl + 128) / 256 + 128, 0, 255));
        v[x] = std::uint8_t(std::clamp((112 * r - 94 * g - 18 * bl + 128) / 256 + 128, 0, 255));
    };
    const int pairs = width / 2;
    for (int x = 0; x < pairs; ++x)
        sample(x, 2 * x + 1);
    if (width & 1)
        sample(pairs, width - 1);
}
} // namespace

void BgrxToI420(const std::uint32_t* picture, int width, int height, std::uint8_t* out) {
    std::uint8_t* yp = out;
    std::uint8_t* up = out + std::size_t(width) * std::size_t(height);
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    std::uint8_t* vp = up + std::size_t(cw) * std::size_t(ch);
    auto row = [&](int y) { return picture + std::size_t(std::min(y, height - 1)) * std::size_t(width); };
    // Bands of chroma rows, each with the two luma rows it covers.
    ForRowBands(ch, [&](int first, int end) {
        for (int y = 2 * first; y < std::min(height, 2 * end); ++y)
            LumaRow(row(y), width, yp + std::size_t(y) * std::size_t(width));
        for (int y = first; y < end; ++y)
            ChromaRow(row(2 * y), row(2 * y + 1), width, up + std::size_t(y) * std::size_t(cw),
                      vp + std::size_t(y) * std::size_t(cw));
    });
}

} // namespace editing
