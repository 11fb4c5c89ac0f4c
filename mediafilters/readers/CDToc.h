// The table of contents of an audio CD as the drive reports it (the 804-byte read-TOC answer:
// 4 header bytes with first and last track number, then up to 100 entries of 8 bytes ending with
// the address reserved, minutes, seconds, frames; the entry after the last track is the lead-out)
// turned into a track table of first frame and length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace readers {

struct CDTrackEntry {
    std::int32_t start = 0;  // first frame, as a logical block address
    std::int32_t length = 0; // frames (2,352 bytes, 1/75 s each)
};

inline constexpr std::size_t kCDTocBytes = 804;
inline constexpr std::int32_t kCDFrameBytes = 2352;

// Frame of an address: M x 4,500 + S x 75 + F - 150.
std::int32_t CDAddressToFrame(int minutes, int seconds, int frames);

// The track table of a read-TOC answer of `size` bytes. False, with `out` empty, for a table the
// format cannot hold: track numbers outside 1 ... 99 or reversed, more entries than the answer
// carries, an address beyond 99:59:74 or with seconds or frames out of range, or a track that
// does not start after the one before it.
bool ParseCDToc(const std::uint8_t* toc, std::size_t size, std::vector<CDTrackEntry>& out);

} // namespace readers
