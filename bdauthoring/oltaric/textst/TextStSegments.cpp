// Dialog style and dialog presentation segments.
#include "TextStSegments.h"

#include <algorithm>

namespace oltaric {
namespace {

constexpr std::uint8_t kFontId = 0;      // the first font of the clip (00000.otf)
constexpr std::uint8_t kBaseStyle = 0;   // upright; italic and bold come from the cue's tags
constexpr std::uint8_t kOutlineColour = 0;
constexpr std::uint8_t kOutlineThickness = 2;

void U16(std::vector<std::uint8_t>& d, unsigned v) {
    d.push_back(std::uint8_t(v >> 8));
    d.push_back(std::uint8_t(v));
}

void Palette(std::vector<std::uint8_t>& d) {
    U16(d, 10);
    d.insert(d.end(), {0, 100, 120, 130, 125, 1, 130, 120, 100, 160});
}

void Time33(std::vector<std::uint8_t>& d, std::uint64_t t) {
    d.push_back(std::uint8_t((t >> 32) & 1));
    U16(d, unsigned((t >> 16) & 0xFFFF));
    U16(d, unsigned(t & 0xFFFF));
}

// Pieces of at most 255 bytes that never cut a UTF-8 sequence.
void Strings(std::vector<std::uint8_t>& d, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t n = std::min<std::size_t>(255, text.size() - at);
        if (at + n < text.size())
            while (n > 1 && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
                --n;
        d.insert(d.end(), {0x1B, 0x01, std::uint8_t(n)});
        d.insert(d.end(), text.begin() + std::ptrdiff_t(at), text.begin() + std::ptrdiff_t(at + n));
        at += n;
    }
}

} // namespace

std::vector<std::uint8_t> DialogStyleSegment(std::uint16_t dialogs) {
    std::vector<std::uint8_t> d{kDialogStyleSegment, 0, 45, 0x80, 0x00, 1, 0, 0};
    U16(d, 100);  // region x
    U16(d, 800);  // region y
    U16(d, 1500); // region width
    U16(d, 255);  // region height
    d.push_back(1); // background palette entry
    d.push_back(0);
    U16(d, 100);  // text box x
    U16(d, 848);  // text box y
    U16(d, 1244); // text box width
    U16(d, 200);  // text box height
    d.insert(d.end(), {1, 2, 2, 10, kFontId, kBaseStyle, 24, 0, kOutlineColour, kOutlineThickness});
    Palette(d);
    U16(d, dialogs);
    return d;
}

std::vector<std::uint8_t> DialogPresentationSegment(std::uint64_t start, std::uint64_t end,
                                                    const std::vector<SrtRun>& runs) {
    std::vector<std::uint8_t> text;
    for (const SrtRun& r : runs) {
        if (r.lineBreak) {
            text.insert(text.end(), {0x1B, 0x0A, 0x00});
            continue;
        }
        const std::uint8_t style = std::uint8_t((r.bold ? 0x01 : 0) | (r.italic ? 0x02 : 0));
        if (style != kBaseStyle)
            text.insert(text.end(), {0x1B, 0x03, 0x03, style, kOutlineColour, kOutlineThickness});
        Strings(text, r.text);
        if (style != kBaseStyle)
            text.insert(text.end(), {0x1B, 0x0B, 0x00});
    }
    std::vector<std::uint8_t> d{kDialogPresentationSegment, 0, 0};
    Time33(d, start);
    Time33(d, end);
    d.push_back(0x00); // no palette update: the style segment's palette stays (players skip
                       // dialogs that change it)
    d.push_back(1);    // regions
    d.push_back(0x40); // forced on
    d.push_back(0);    // region style 0
    U16(d, unsigned(text.size()));
    d.insert(d.end(), text.begin(), text.end());
    const std::size_t length = d.size() - 3;
    if (text.size() > 0xFFFF || length > 0xFFFF - 13)
        return {};
    d[1] = std::uint8_t(length >> 8);
    d[2] = std::uint8_t(length);
    return d;
}

} // namespace oltaric
