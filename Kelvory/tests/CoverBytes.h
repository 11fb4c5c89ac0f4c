// Builders of cover-file bytes for crafted test files, written from the file layout.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace covertest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Le16(std::uint16_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8)};
}
inline Bytes Le32(std::int64_t v) {
    auto u = std::uint32_t(v);
    return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes NewClass(const std::string& name) {
    return Cat({Le16(0xFFFF), Le16(1), Le16(std::uint16_t(name.size())), Bytes(name.begin(), name.end())});
}
// A short wide string (below 255 characters), ASCII only.
inline Bytes WStr(const std::string& s) {
    Bytes out = {0xFF, 0xFE, 0xFF, std::uint8_t(s.size())};
    for (char c : s) {
        out.push_back(std::uint8_t(c));
        out.push_back(0);
    }
    return out;
}
inline Bytes Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return Cat({Le32(l), Le32(t), Le32(r), Le32(b)});
}
// Rectangle object data (after its class tag).
inline Bytes RectData(std::int16_t kind = 0) {
    return Cat({Le16(std::uint16_t(kind)), Rect(0, 0, 10, -10), Le32(0), Le32(-1)});
}
// A canvas record body: kind, size, no guides, then `objects` (count included by the caller).
inline Bytes CanvasHead(std::int16_t kind, int w = 100, int h = 100) {
    return Cat({Le16(std::uint16_t(kind)), Le32(w), Le32(h), Le32(0)});
}
inline Bytes EmptyTail() {
    return Cat({Le32(0), Le32(0)});
} // no fields, no tracks

// The bytes of a "*.hex" fixture (hex digits, "#" comments).
inline Bytes ReadHex(const std::string& path) {
    std::ifstream in(path);
    Bytes out;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string w;
        while (words >> w)
            out.push_back(std::uint8_t(std::stoul(w, nullptr, 16)));
    }
    return out;
}

} // namespace covertest
