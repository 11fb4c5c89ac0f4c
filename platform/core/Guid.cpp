// Text and byte forms of GUIDs, and new random GUIDs.
#include "core/Guid.h"

#include <cstdio>
#include <random>

namespace core {

std::string GuidToString(REFGUID g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::u16string GuidToU16String(REFGUID g) {
    std::string s = GuidToString(g);
    return std::u16string(s.begin(), s.end());
}

std::optional<GUID> GuidFromString(std::string_view text) { return detail::ParseGuid(text); }

std::optional<GUID> GuidFromString(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0x7F)
            return std::nullopt;
        narrow.push_back(char(c));
    }
    return detail::ParseGuid(narrow);
}

std::array<BYTE, 16> GuidToBytes(REFGUID g) {
    std::array<BYTE, 16> b{};
    b[0] = BYTE(g.Data1);
    b[1] = BYTE(g.Data1 >> 8);
    b[2] = BYTE(g.Data1 >> 16);
    b[3] = BYTE(g.Data1 >> 24);
    b[4] = BYTE(g.Data2);
    b[5] = BYTE(g.Data2 >> 8);
    b[6] = BYTE(g.Data3);
    b[7] = BYTE(g.Data3 >> 8);
    for (int i = 0; i < 8; ++i)
        b[std::size_t(8 + i)] = g.Data4[i];
    return b;
}

GUID GuidFromBytes(const BYTE* b) {
    GUID g;
    g.Data1 = DWORD(b[0]) | (DWORD(b[1]) << 8) | (DWORD(b[2]) << 16) | (DWORD(b[3]) << 24);
    g.Data2 = WORD(b[4] | (b[5] << 8));
    g.Data3 = WORD(b[6] | (b[7] << 8));
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = b[8 + i];
    return g;
}

GUID NewGuid() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::array<BYTE, 16> b{};
    for (int i = 0; i < 16; i += 8) {
        std::uint64_t v = rng();
        for (int k = 0; k < 8; ++k)
            b[std::size_t(i + k)] = BYTE(v >> (8 * k));
    }
    GUID g = GuidFromBytes(b.data());
    g.Data3 = WORD((g.Data3 & 0x0FFF) | 0x4000);
    g.Data4[0] = BYTE((g.Data4[0] & 0x3F) | 0x80);
    return g;
}

} // namespace core
