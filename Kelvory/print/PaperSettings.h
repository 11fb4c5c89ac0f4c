// CPaperSettings: the page layout of cover printing, a fixed 44-byte little-endian record (also
// the exact content of a saved preset): paper orientation, size and code, which canvases are
// printed and where. Positions are in 0.1 mm from the printable area's top-left corner, indexed
// by canvas kind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvory {

// Paper codes of the printer settings.
enum PaperCode : std::uint16_t { PAPER_CUSTOM = 0, PAPER_LETTER = 1, PAPER_LEGAL = 5, PAPER_A4 = 9 };
enum Orientation : std::uint16_t { ORIENT_PORTRAIT = 1, ORIENT_LANDSCAPE = 2 };

struct CPaperSettings {
    std::uint16_t orientation = 0;
    std::uint16_t paperWidth = 0;  // 0.1 mm
    std::uint16_t paperLength = 0; // 0.1 mm
    std::uint16_t paperSize = 0;   // PaperCode
    std::array<std::uint8_t, 4> print{};
    std::array<std::int32_t, 4> x{};
    std::array<std::int32_t, 4> y{};

    static constexpr std::size_t kBytes = 44;

    std::array<std::uint8_t, kBytes> ToBytes() const;
    // Nothing unless exactly 44 bytes.
    static std::optional<CPaperSettings> FromBytes(const std::uint8_t* data, std::size_t size);

    bool operator==(const CPaperSettings&) const = default;
};

// Millimetres typed into a position edit as the record's 0.1 mm (x 10, rounded half up); nothing
// for a value outside the int32 range or not a number.
std::optional<std::int32_t> PositionFromMm(double mm);

// The application's record before any printer is read: A4 portrait, the inlay at
// (25 mm, 150 mm) and the disc at (25 mm, 25 mm).
CPaperSettings DefaultPaperSettings();

struct FactoryPreset {
    std::u16string name;
    CPaperSettings settings;
};
// "Predeterminado" and "Avery J8434 - Inserciones de CD", in this order.
const std::vector<FactoryPreset>& FactoryPresets();

} // namespace kelvory
