// The small field layouts shared by every UDF descriptor writer: descriptor tag, entity
// identifier, dstring, character set, timestamp. All numbers little-endian.
#pragma once

#include "UdfImageBuilder.h"
#include "bits/BitWriter.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace udfimage::fields {

inline constexpr std::string_view kImplementationId = "*PYRRHENSYSTEM";
inline constexpr std::string_view kOstaCompressedUnicode = "OSTA Compressed Unicode";

// Tag identifiers.
enum : std::uint16_t {
    kTagPrimaryVolume = 1,
    kTagAnchor = 2,
    kTagImplementationUse = 4,
    kTagPartition = 5,
    kTagLogicalVolume = 6,
    kTagUnallocatedSpace = 7,
    kTagTerminating = 8,
    kTagIntegrity = 9,
    kTagFileSet = 256,
    kTagFileIdentifier = 257,
    kTagExtendedFileEntry = 266,
};

// Writes the 16-byte tag with checksum and CRC left zero; SealTag fills them.
inline void BeginTag(bits::BitWriter& w, std::uint16_t id, std::uint32_t location) {
    w.LE16(id);
    w.LE16(3);  // descriptor version
    w.U8(0);    // checksum
    w.U8(0);    // reserved
    w.LE16(1);  // tag serial number
    w.LE16(0);  // descriptor CRC
    w.LE16(0);  // descriptor CRC length
    w.LE32(location);
}

// Fills CRC length, CRC (over crcLength bytes after the tag) and checksum of the tag at `at`.
inline void SealTag(bits::BitWriter& w, std::size_t at, std::uint16_t crcLength) {
    auto body = w.View(at + 16, crcLength);
    w.PatchLE(at + 10, crcLength, 2);
    w.PatchLE(at + 8, CUdfImageBuilder::ComputeCrc(body.data(), 0, body.size()), 2);
    auto tag = w.View(at, 16);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 4)
            sum += tag[i];
    w.PatchLE(at + 4, sum & 0xFFu, 1);
}

// Seals a descriptor that starts at 0 and covers everything written, then pads it to a sector.
inline std::vector<std::uint8_t> FinishSector(bits::BitWriter& w) {
    SealTag(w, 0, std::uint16_t(w.Size() - 16));
    w.Fill(CUdfImageBuilder::kSectorSize - w.Size());
    return w.Take();
}

// Entity identifier: flags 0, 23-byte identifier, 8-byte suffix.
inline void EntityId(bits::BitWriter& w, std::string_view id, std::initializer_list<std::uint8_t> suffix) {
    w.U8(0);
    w.Text(id, 23);
    std::size_t n = 0;
    for (std::uint8_t b : suffix) {
        w.U8(b);
        ++n;
    }
    w.Fill(8 - n);
}
inline void ImplementationId(bits::BitWriter& w) { EntityId(w, kImplementationId, {std::uint8_t(kImplementationId.size())}); }
inline void DomainId(bits::BitWriter& w) { EntityId(w, "*OSTA UDF Compliant", {0x50, 0x02, 0x00}); }

// dstring of `width` bytes: 8, the characters (cut to fit), zeros, the length byte.
inline void Dstring(bits::BitWriter& w, std::string_view text, std::size_t width) {
    if (text.empty()) {
        w.Fill(width);
        return;
    }
    text = text.substr(0, width - 2);
    w.U8(8);
    w.Text(text, width - 2);
    w.U8(std::uint8_t(text.size() + 1));
}

// Character set field (charspec): type 0, "OSTA Compressed Unicode", 64 bytes.
inline void Charspec(bits::BitWriter& w) {
    w.U8(0);
    w.Text(kOstaCompressedUnicode, 63);
}

// A file name in OSTA compressed Unicode: compression ID 8 and one byte per character when every
// character fits in 8 bits, else ID 16 and big-endian UTF-16. Names that are not valid UTF-8
// keep their bytes as 8-bit characters.
inline std::vector<std::uint8_t> EncodeCs0(std::string_view utf8) {
    std::vector<std::uint32_t> cps;
    bool valid = true;
    for (std::size_t i = 0; i < utf8.size() && valid;) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= utf8.size()) {
            valid = false;
            break;
        }
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            if ((cc >> 6) != 2)
                valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            valid = false;
        cps.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    std::vector<std::uint8_t> out;
    if (!valid) {
        out.push_back(8);
        out.insert(out.end(), utf8.begin(), utf8.end());
        return out;
    }
    const bool narrow = std::all_of(cps.begin(), cps.end(), [](std::uint32_t cp) { return cp <= 0xFF; });
    out.push_back(narrow ? 8 : 16);
    for (std::uint32_t cp : cps) {
        if (narrow) {
            out.push_back(std::uint8_t(cp));
        } else if (cp < 0x10000) {
            out.push_back(std::uint8_t(cp >> 8));
            out.push_back(std::uint8_t(cp));
        } else {
            std::uint32_t v = cp - 0x10000;
            std::uint16_t hi = std::uint16_t(0xD800 + (v >> 10)), lo = std::uint16_t(0xDC00 + (v & 0x3FF));
            out.push_back(std::uint8_t(hi >> 8));
            out.push_back(std::uint8_t(hi));
            out.push_back(std::uint8_t(lo >> 8));
            out.push_back(std::uint8_t(lo));
        }
    }
    return out;
}

inline void Timestamp(bits::BitWriter& w, const UdfTime& t) {
    auto ts = CUdfImageBuilder::MakeTimestamp(t);
    w.Bytes(ts.data(), ts.size());
}

} // namespace udfimage::fields
