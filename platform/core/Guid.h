// GUID in the platform's byte layout (Data1..Data3 little-endian on disk and in memory, Data4 as
// bytes), so stored files can hold GUIDs byte for byte. Parsing and formatting of "{8-4-4-4-12}",
// comparison and hashing. MakeGuid is constexpr so identifiers can be written as text constants.
#pragma once

#include "core/Types.h"

#include <array>
#include <compare>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
    friend constexpr std::strong_ordering operator<=>(const GUID& a, const GUID& b) {
        if (auto c = a.Data1 <=> b.Data1; c != 0)
            return c;
        if (auto c = a.Data2 <=> b.Data2; c != 0)
            return c;
        if (auto c = a.Data3 <=> b.Data3; c != 0)
            return c;
        for (int i = 0; i < 8; ++i)
            if (auto c = a.Data4[i] <=> b.Data4[i]; c != 0)
                return c;
        return std::strong_ordering::equal;
    }
};
static_assert(sizeof(GUID) == 16, "GUID must keep the platform's 16-byte layout");

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const GUID&;
using REFCLSID = const GUID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;

constexpr GUID GUID_NULL{};
constexpr GUID CLSID_NULL{};
constexpr GUID IID_NULL{};

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

namespace core::detail {
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
// Parses "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with or without braces; nullopt when malformed.
constexpr std::optional<GUID> ParseGuid(std::string_view s) {
    if (s.size() == 38) {
        if (s.front() != '{' || s.back() != '}')
            return std::nullopt;
        s = s.substr(1, 36);
    }
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return std::nullopt;
    std::array<BYTE, 16> b{};
    int n = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '-') {
            ++i;
            continue;
        }
        int hi = HexDigit(s[i]);
        int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        if (hi < 0 || lo < 0)
            return std::nullopt;
        b[std::size_t(n++)] = BYTE(hi * 16 + lo);
        i += 2;
    }
    GUID g;
    g.Data1 = (DWORD(b[0]) << 24) | (DWORD(b[1]) << 16) | (DWORD(b[2]) << 8) | DWORD(b[3]);
    g.Data2 = WORD((b[4] << 8) | b[5]);
    g.Data3 = WORD((b[6] << 8) | b[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = b[std::size_t(8 + i)];
    return g;
}
} // namespace core::detail

// A GUID from its text form, at compile time where possible; a malformed literal fails to compile.
consteval GUID MakeGuid(std::string_view text) {
    auto g = core::detail::ParseGuid(text);
    if (!g)
        throw "malformed GUID literal";
    return *g;
}

namespace core {
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as the registry holds class identifiers.
std::string GuidToString(REFGUID g);
std::u16string GuidToU16String(REFGUID g);
// Accepts braces or not, either case; nullopt when malformed.
std::optional<GUID> GuidFromString(std::string_view text);
std::optional<GUID> GuidFromString(std::u16string_view text);
// The 16 bytes exactly as the platform stores a GUID.
std::array<BYTE, 16> GuidToBytes(REFGUID g);
GUID GuidFromBytes(const BYTE* bytes16);
// A new random (version 4) GUID.
GUID NewGuid();
} // namespace core

template <> struct std::hash<GUID> {
    std::size_t operator()(const GUID& g) const noexcept {
        std::uint64_t a, b;
        std::memcpy(&a, &g, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
        return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};
