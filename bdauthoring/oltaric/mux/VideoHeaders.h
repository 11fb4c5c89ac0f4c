// Sequence-header readers of the MPEG-2 and VC-1 video builders: picture size, BD video format,
// frame rate, aspect ratio and TV system into the title's ClipProgramInfo. No state between calls.
#pragma once

#include "ClipRecords.h"

#include <cstdint>
#include <span>

namespace oltaric {

// `data` starts anywhere before an MPEG-2 sequence header (00 00 01 B3); the sequence extension
// is looked for in the same bytes. Only the first 188 bytes from `data` are looked at, as the
// builders hand in the bytes at a sequence header.
void ParseMpeg2SequenceHeader(std::span<const std::uint8_t> data, ClipProgramInfo& info);

// `data` starts anywhere before a VC-1 advanced-profile sequence header (00 00 01 0F).
void ParseVc1SequenceHeader(std::span<const std::uint8_t> data, ClipProgramInfo& info);

} // namespace oltaric
