// The page palette: exact counting through a hash map, libimagequant for photographs.
#include "IgPalette.h"

#include "GraphicsPalette.h"

#include <libimagequant.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

namespace oltaric {
namespace {

std::uint32_t Key(const PaletteEntry& e) { return std::uint32_t(e.y) << 16 | std::uint32_t(e.cb) << 8 | e.cr; }
std::uint32_t Rgb(const std::uint8_t* p) { return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]; }
constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Counted {
    PaletteEntry colour;
    std::uint64_t count;
};

struct LiqDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
    void operator()(liq_image* i) const { liq_image_destroy(i); }
    void operator()(liq_result* r) const { liq_result_destroy(r); }
    void operator()(liq_histogram* h) const { liq_histogram_destroy(h); }
};

// The quantiser's colours over every picture (white left out), as YCbCr entries.
bool QuantisedColours(const std::vector<RgbPicture>& pictures, std::vector<PaletteEntry>& colours) {
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), kMaxPageColours) != LIQ_OK)
        return false;
    std::unique_ptr<liq_histogram, LiqDeleter> histogram(liq_histogram_create(attr.get()));
    if (!histogram)
        return false;
    for (const RgbPicture& pic : pictures) {
        const std::size_t pixels = std::size_t(pic.width) * std::size_t(pic.height);
        std::vector<std::uint8_t> rgba(pixels * 4);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* p = pic.rgb.data() + 3 * i;
            std::copy_n(p, 3, rgba.data() + 4 * i);
            rgba[4 * i + 3] = Rgb(p) == kWhite ? 0 : 255;
        }
        std::unique_ptr<liq_image, LiqDeleter> image(
            liq_image_create_rgba(attr.get(), rgba.data(), pic.width, pic.height, 0));
        if (!image || liq_histogram_add_image(histogram.get(), attr.get(), image.get()) != LIQ_OK)
            return false;
    }
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK)
        return false;
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    const liq_palette* palette = liq_get_palette(result.get());
    std::unordered_map<std::uint32_t, bool> seen;
    for (unsigned i = 0; i < palette->count && colours.size() < std::size_t(kMaxPageColours); ++i) {
        const liq_color& c = palette->entries[i];
        if (c.a < 128)
            continue;
        PaletteEntry e = YCbCrEntry(c.r, c.g, c.b, 255);
        if (seen.emplace(Key(e), true).second)
            colours.push_back(e);
    }
    return !colours.empty();
}

} // namespace

bool BuildPagePalette(const std::vector<RgbPicture>& pictures, PagePalette& out) {
    out = PagePalette{};
    // Counting: colours in order of first appearance, found through a hash map.
    std::vector<Counted> table;
    std::unordered_map<std::uint32_t, std::uint32_t> slotOfColour; // YCbCr key -> table index
    std::unordered_map<std::uint32_t, std::uint32_t> slotOfRgb;    // RGB -> table index
    for (const RgbPicture& pic : pictures) {
        const std::size_t pixels = std::size_t(pic.width) * std::size_t(pic.height);
        std::uint32_t lastRgb = 0xFFFFFFFFu, lastSlot = 0;
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* p = pic.rgb.data() + 3 * i;
            const std::uint32_t rgb = Rgb(p);
            if (rgb == kWhite)
                continue;
            if (rgb != lastRgb) {
                auto it = slotOfRgb.find(rgb);
                if (it == slotOfRgb.end()) {
                    PaletteEntry e = YCbCrEntry(p[0], p[1], p[2], 255);
                    auto [c, added] = slotOfColour.try_emplace(Key(e), std::uint32_t(table.size()));
                    if (added)
                        table.push_back(Counted{e, 0});
                    it = slotOfRgb.emplace(rgb, c->second).first;
                }
                lastRgb = rgb;
                lastSlot = it->second;
            }
            ++table[lastSlot].count;
        }
    }

    std::vector<std::uint8_t> idOfSlot(table.size(), kTransparentIndex);
    std::vector<PaletteEntry> chosen;
    if (table.size() <= std::size_t(kMaxPageColours)) {
        std::vector<std::uint32_t> order(table.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return table[a].count > table[b].count; });
        for (std::uint32_t slot : order) {
            idOfSlot[slot] = std::uint8_t(chosen.size() + 1);
            chosen.push_back(table[slot].colour);
        }
    } else {
        if (!QuantisedColours(pictures, chosen))
            return false;
        out.reduced = true;
        for (std::size_t s = 0; s < table.size(); ++s) {
            const PaletteEntry& e = table[s].colour;
            int best = std::numeric_limits<int>::max();
            for (std::size_t k = 0; k < chosen.size(); ++k) {
                int dy = int(chosen[k].y) - e.y, db = int(chosen[k].cb) - e.cb, dr = int(chosen[k].cr) - e.cr;
                int d = dy * dy + db * db + dr * dr;
                if (d < best) {
                    best = d;
                    idOfSlot[s] = std::uint8_t(k + 1);
                }
            }
        }
    }

    out.coloursUsed = int(chosen.size());
    out.entries.push_back(PaletteEntry{0, 0, 0, 0, 0});
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        PaletteEntry e = chosen[k];
        e.id = std::uint8_t(k + 1);
        e.t = 255;
        out.entries.push_back(e);
    }
    const PaletteEntry last = out.entries.back();
    for (int id = int(out.entries.size()); id <= 254; ++id)
        out.entries.push_back(PaletteEntry{std::uint8_t(id), last.y, last.cr, last.cb, 0});
    out.entries.push_back(PaletteEntry{kTransparentIndex, 16, 128, 128, 0}); // white: transparent for every player

    for (const RgbPicture& pic : pictures) {
        const std::size_t pixels = std::size_t(pic.width) * std::size_t(pic.height);
        std::vector<std::uint8_t> idx(pixels);
        std::uint32_t lastRgb = 0xFFFFFFFFu;
        std::uint8_t lastId = kTransparentIndex;
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t rgb = Rgb(pic.rgb.data() + 3 * i);
            if (rgb != lastRgb) {
                lastId = rgb == kWhite ? kTransparentIndex : idOfSlot[slotOfRgb.at(rgb)];
                lastRgb = rgb;
            }
            idx[i] = lastId;
        }
        out.indices.push_back(std::move(idx));
    }
    return true;
}

} // namespace oltaric
