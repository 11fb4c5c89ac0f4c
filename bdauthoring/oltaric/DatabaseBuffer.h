// Output buffers of the database writers. Each writer lays a whole file out in a caller's
// zero-filled buffer and returns its length; a file that would not fit is never written past the
// buffer (the writer returns 0 instead). The clip information buffer holds the largest EP map.
#pragma once

#include "bits/BitWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace oltaric {

constexpr std::size_t kDatabaseBufferSize = 614400;
// 40 + ClipInfo + SequenceInfo + ProgramInfo (193 streams) + 24,576 coarse and 180,000 fine
// entries come to about 923,000 bytes.
constexpr std::size_t kClipInfoBufferSize = 1u << 20;

// Copies the laid-out file into the caller's buffer; its length, or 0 when it does not fit.
inline std::uint32_t CopyToBuffer(const bits::BitWriter& w, std::span<std::uint8_t> buffer) {
    const auto& d = w.Data();
    if (d.size() > buffer.size())
        return 0;
    std::copy(d.begin(), d.end(), buffer.begin());
    return std::uint32_t(d.size());
}

} // namespace oltaric
