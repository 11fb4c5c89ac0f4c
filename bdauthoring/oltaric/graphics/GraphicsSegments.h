// The data of the graphics segments shared by presentation and interactive graphics: palette
// definition (0x14), object definition (0x15), presentation composition (0x16), window
// definition (0x17) and end of display set (0x80). Each function returns the bytes after the
// segment's 3-byte header; SegmentPes frames them. Multi-byte fields are big-endian.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace oltaric {

enum GraphicsSegmentType : std::uint8_t {
    kPaletteSegment = 0x14,
    kObjectSegment = 0x15,
    kPresentationCompositionSegment = 0x16,
    kWindowSegment = 0x17,
    kInteractiveCompositionSegment = 0x18,
    kEndOfDisplaySetSegment = 0x80,
};

enum CompositionState : std::uint8_t {
    kCompositionNormal = 0x00,
    kAcquisitionPoint = 0x40,
    kEpochStart = 0x80,
    kEpochContinue = 0xC0,
};

struct PaletteEntry {
    std::uint8_t id, y, cr, cb, t;
};

struct CompositionObject {
    std::uint16_t objectId = 0;
    std::uint8_t windowId = 0;
    std::uint16_t x = 0, y = 0;
};

struct GraphicsWindow {
    std::uint8_t id = 0;
    std::uint16_t x = 0, y = 0, width = 0, height = 0;
};

// Video descriptor, composition descriptor, palette update flag 0, palette 0, then the objects
// (not cropped, forced on).
std::vector<std::uint8_t> PresentationComposition(int width, int height, int frameRateCode, std::uint16_t number,
                                                  CompositionState state,
                                                  std::span<const CompositionObject> objects);
std::vector<std::uint8_t> WindowDefinition(std::span<const GraphicsWindow> windows);
// Palette `paletteId` version `version` with the given entries in order.
std::vector<std::uint8_t> PaletteDefinition(std::uint8_t paletteId, std::uint8_t version,
                                            std::span<const PaletteEntry> entries);
// The object's run-length code split into segments that each fit one PES packet: the first
// carries the object data length (4 + code bytes), width and height; the flags mark the first
// (0x80) and last (0x40) fragment.
std::vector<std::vector<std::uint8_t>> ObjectDefinitions(std::uint16_t objectId, std::uint8_t version, int width,
                                                         int height, std::span<const std::uint8_t> code);

} // namespace oltaric
