// Palette building with an exact pass and, for pictures with too many colours, libimagequant.
#include "GraphicsPalette.h"

#include <libimagequant.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

namespace oltaric {
namespace {

std::uint32_t Key(const PaletteEntry& e) { return std::uint32_t(e.y) << 16 | std::uint32_t(e.cb) << 8 | e.cr; }

bool IsWhite(const std::uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// Gives every pixel the index `indexOf(pixel)` returns, asked once per colour (a small cache
// of recent colours in front of it, and runs of equal pixels taken whole); false as soon as it
// returns -1.
template <class IndexOf>
bool MapPixels(const RgbPicture& pic, IndexedPicture& out, IndexOf&& indexOf) {
    constexpr std::size_t kCacheBits = 12;
    std::vector<std::uint32_t> cachedRgb(std::size_t(1) << kCacheBits, 0xFFFFFFFFu);
    std::vector<std::uint8_t> cachedId(std::size_t(1) << kCacheBits, 0);
    const std::size_t pixels = std::size_t(pic.width) * std::size_t(pic.height);
    out.indices.resize(pixels);
    std::uint32_t lastRgb = 0xFFFFFFFFu;
    std::uint8_t lastId = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = pic.rgb.data() + 3 * i;
        std::uint32_t rgb = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        if (rgb != lastRgb) {
            std::size_t slot = (rgb * 2654435761u) >> (32 - kCacheBits);
            if (cachedRgb[slot] != rgb) {
                int id = indexOf(p);
                if (id < 0)
                    return false;
                cachedRgb[slot] = rgb;
                cachedId[slot] = std::uint8_t(id);
            }
            lastRgb = rgb;
            lastId = cachedId[slot];
        }
        out.indices[i] = lastId;
    }
    return true;
}

// The exact pass: false as soon as a colour beyond `maxColours` appears.
bool ExactPalette(const RgbPicture& pic, std::uint8_t whiteOpacity, int maxColours, IndexedPicture& out) {
    std::unordered_map<std::uint32_t, std::uint8_t> ids;
    out.entries.assign(1, PaletteEntry{0, 0, 0, 0, 0});
    return MapPixels(pic, out, [&](const std::uint8_t* p) {
        PaletteEntry e = YCbCrEntry(p[0], p[1], p[2], IsWhite(p) ? whiteOpacity : 255);
        auto [it, added] = ids.try_emplace(Key(e), std::uint8_t(out.entries.size()));
        if (added) {
            if (int(out.entries.size()) > maxColours)
                return -1;
            e.id = it->second;
            out.entries.push_back(e);
        }
        return int(it->second);
    });
}

struct LiqDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
    void operator()(liq_image* i) const { liq_image_destroy(i); }
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

bool ReducedPalette(const RgbPicture& pic, std::uint8_t whiteOpacity, int maxColours, IndexedPicture& out) {
    const std::size_t pixels = std::size_t(pic.width) * std::size_t(pic.height);
    std::vector<std::uint8_t> rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::copy_n(pic.rgb.data() + 3 * i, 3, rgba.data() + 4 * i);
        rgba[4 * i + 3] = 255;
    }
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), std::max(2, maxColours - 1)) != LIQ_OK)
        return false;
    std::unique_ptr<liq_image, LiqDeleter> image(
        liq_image_create_rgba(attr.get(), rgba.data(), pic.width, pic.height, 0));
    liq_result* raw = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK)
        return false;
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    const liq_palette* palette = liq_get_palette(result.get());

    out.entries.assign(1, PaletteEntry{0, 0, 0, 0, 0});
    std::unordered_map<std::uint32_t, std::uint8_t> ids;
    auto add = [&](PaletteEntry e) {
        auto [it, added] = ids.try_emplace(Key(e), std::uint8_t(out.entries.size()));
        if (added) {
            e.id = it->second;
            out.entries.push_back(e);
        }
    };
    add(YCbCrEntry(255, 255, 255, whiteOpacity)); // white keeps its own entry and opacity
    for (unsigned i = 0; i < palette->count && int(out.entries.size()) <= maxColours; ++i)
        add(YCbCrEntry(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b, 255));
    const std::uint8_t whiteId = 1;

    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    MapPixels(pic, out, [&](const std::uint8_t* p) {
        if (IsWhite(p))
            return int(whiteId);
        PaletteEntry e = YCbCrEntry(p[0], p[1], p[2], 255);
        auto [it, added] = nearest.try_emplace(Key(e), whiteId); // white when the quantiser gave no other
        if (added) {
            int best = std::numeric_limits<int>::max();
            for (std::size_t k = 2; k < out.entries.size(); ++k) {
                const PaletteEntry& c = out.entries[k];
                int dy = int(c.y) - e.y, db = int(c.cb) - e.cb, dr = int(c.cr) - e.cr;
                int d = dy * dy + db * db + dr * dr;
                if (d < best) {
                    best = d;
                    it->second = c.id;
                }
            }
        }
        return int(it->second);
    });
    out.reduced = true;
    return true;
}

} // namespace

PaletteEntry YCbCrEntry(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t t) {
    double y = 0.25678 * r + 0.50413 * g + 0.0979 * b + 16;
    double cb = 0.43921 * b - 0.29076 * g - 0.14845 * r + 128;
    double cr = 0.43921 * r - 0.36806 * g - 0.07115 * b + 128;
    auto clip = [](double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0)); };
    return PaletteEntry{0, clip(y), clip(cr), clip(cb), t};
}

bool BuildIndexedPicture(const RgbPicture& picture, std::uint8_t whiteOpacity, int maxColours, IndexedPicture& out) {
    out = IndexedPicture{};
    out.width = picture.width;
    out.height = picture.height;
    if (ExactPalette(picture, whiteOpacity, maxColours, out))
        return true;
    return ReducedPalette(picture, whiteOpacity, maxColours, out);
}

} // namespace oltaric
