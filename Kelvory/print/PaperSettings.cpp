// The paper record's byte form, its defaults and the factory presets.
#include "PaperSettings.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kelvory {

namespace {

void Put(std::uint8_t* at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Get(const std::uint8_t* at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint32_t(at[i]) << (8 * i);
    return v;
}

CPaperSettings Make(std::array<std::uint8_t, 4> print, std::array<std::int32_t, 4> x,
                    std::array<std::int32_t, 4> y) {
    CPaperSettings s;
    s.orientation = ORIENT_PORTRAIT;
    s.paperWidth = 2100;
    s.paperLength = 2970;
    s.paperSize = PAPER_A4;
    s.print = print;
    s.x = x;
    s.y = y;
    return s;
}

} // namespace

std::array<std::uint8_t, CPaperSettings::kBytes> CPaperSettings::ToBytes() const {
    std::array<std::uint8_t, kBytes> b{};
    Put(&b[0], orientation, 2);
    Put(&b[2], paperWidth, 2);
    Put(&b[4], paperLength, 2);
    Put(&b[6], paperSize, 2);
    std::memcpy(&b[8], print.data(), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        Put(&b[12 + 4 * i], static_cast<std::uint32_t>(x[i]), 4);
        Put(&b[28 + 4 * i], static_cast<std::uint32_t>(y[i]), 4);
    }
    return b;
}

std::optional<CPaperSettings> CPaperSettings::FromBytes(const std::uint8_t* d, std::size_t size) {
    if (size != kBytes || !d)
        return std::nullopt;
    CPaperSettings s;
    s.orientation = static_cast<std::uint16_t>(Get(d, 2));
    s.paperWidth = static_cast<std::uint16_t>(Get(d + 2, 2));
    s.paperLength = static_cast<std::uint16_t>(Get(d + 4, 2));
    s.paperSize = static_cast<std::uint16_t>(Get(d + 6, 2));
    std::memcpy(s.print.data(), d + 8, 4);
    for (std::size_t i = 0; i < 4; ++i) {
        s.x[i] = static_cast<std::int32_t>(Get(d + 12 + 4 * i, 4));
        s.y[i] = static_cast<std::int32_t>(Get(d + 28 + 4 * i, 4));
    }
    return s;
}

std::optional<std::int32_t> PositionFromMm(double mm) {
    if (!std::isfinite(mm))
        return std::nullopt;
    const double v = std::trunc(mm * 10.0 + 0.5);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

CPaperSettings DefaultPaperSettings() {
    return Make({0, 0, 1, 1}, {0, 0, 250, 250}, {0, 0, 1500, 250});
}

const std::vector<FactoryPreset>& FactoryPresets() {
    // "Predeterminado" puts the inlay at 150 mm, as the application's own default does, so it
    // lies below the 117 mm disc printed from 25 mm.
    static const std::vector<FactoryPreset> presets{
        {u"Predeterminado", Make({0, 0, 1, 1}, {250, 250, 250, 250}, {250, 250, 1500, 250})},
        {u"Avery J8434 - Inserciones de CD", Make({1, 0, 1, 0}, {595, 250, 360, 250}, {240, 250, 1550, 250})},
    };
    return presets;
}

} // namespace kelvory
