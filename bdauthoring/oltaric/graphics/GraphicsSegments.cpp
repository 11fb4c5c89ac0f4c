// Segment data of presentation and interactive graphics.
#include "GraphicsSegments.h"

#include "GraphicsPes.h"

#include <algorithm>

namespace oltaric {
namespace {

void U16(std::vector<std::uint8_t>& d, unsigned v) {
    d.push_back(std::uint8_t(v >> 8));
    d.push_back(std::uint8_t(v));
}

} // namespace

std::vector<std::uint8_t> PresentationComposition(int width, int height, int frameRateCode, std::uint16_t number,
                                                  CompositionState state,
                                                  std::span<const CompositionObject> objects) {
    std::vector<std::uint8_t> d;
    U16(d, unsigned(width));
    U16(d, unsigned(height));
    d.push_back(std::uint8_t((frameRateCode & 0x0F) << 4));
    U16(d, number);
    d.push_back(state);
    d.push_back(0x00); // palette update flag
    d.push_back(0x00); // palette id
    d.push_back(std::uint8_t(objects.size()));
    for (const CompositionObject& o : objects) {
        U16(d, o.objectId);
        d.push_back(o.windowId);
        d.push_back(0x40); // not cropped, forced on
        U16(d, o.x);
        U16(d, o.y);
    }
    return d;
}

std::vector<std::uint8_t> WindowDefinition(std::span<const GraphicsWindow> windows) {
    std::vector<std::uint8_t> d;
    d.push_back(std::uint8_t(windows.size()));
    for (const GraphicsWindow& w : windows) {
        d.push_back(w.id);
        U16(d, w.x);
        U16(d, w.y);
        U16(d, w.width);
        U16(d, w.height);
    }
    return d;
}

std::vector<std::uint8_t> PaletteDefinition(std::uint8_t paletteId, std::uint8_t version,
                                            std::span<const PaletteEntry> entries) {
    std::vector<std::uint8_t> d{paletteId, version};
    for (const PaletteEntry& e : entries)
        d.insert(d.end(), {e.id, e.y, e.cr, e.cb, e.t});
    return d;
}

std::vector<std::vector<std::uint8_t>> ObjectDefinitions(std::uint16_t objectId, std::uint8_t version, int width,
                                                         int height, std::span<const std::uint8_t> code) {
    std::vector<std::vector<std::uint8_t>> segments;
    std::size_t at = 0;
    do {
        std::vector<std::uint8_t> d;
        U16(d, objectId);
        d.push_back(version);
        const bool first = at == 0;
        d.push_back(0); // sequence flags, set below
        if (first) {
            const std::size_t length = 4 + code.size();
            d.push_back(std::uint8_t(length >> 16));
            U16(d, unsigned(length & 0xFFFF));
            U16(d, unsigned(width));
            U16(d, unsigned(height));
        }
        const std::size_t piece = std::min(kMaxSegmentData - d.size(), code.size() - at);
        d.insert(d.end(), code.begin() + std::ptrdiff_t(at), code.begin() + std::ptrdiff_t(at + piece));
        at += piece;
        d[3] = std::uint8_t((first ? 0x80 : 0x00) | (at == code.size() ? 0x40 : 0x00));
        segments.push_back(std::move(d));
    } while (at < code.size());
    return segments;
}

} // namespace oltaric
