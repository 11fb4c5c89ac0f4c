// Probes that look at one transport-stream packet (188 bytes, sync at byte 0) or source packet
// (192 bytes, sync at byte 4) of an existing stream: the AVC SPS, the MPEG-2 and VC-1 sequence
// headers with the PES stamps ahead of them, and the field flag of an AVC slice. They read only
// the packet; every function returns 0 for a buffer with no sync byte at either place.
#pragma once

#include "ClipRecords.h"

#include <cstdint>
#include <span>

namespace oltaric {

// 7 when an SPS (00 00 00 01, NAL type 7) starts in the packet and was parsed, else 0.
int FindAvcSpsInPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info);

// PTS - DTS of the last video PES header ahead of the sequence header (its PTS when it has no
// DTS), or 0 when the packet holds no sequence header; sets the TV system from that difference.
std::int64_t ProbeMpeg2InPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info);
std::int64_t ProbeVc1InPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info);

// The field_pic_flag of the first non-IDR slice (NAL type 1) in the packet in the low byte,
// 0xFF when there is none; `log2MaxFrameNumMinus4` as the SPS gives it.
int ReadAvcSliceField(std::span<const std::uint8_t> packet, int log2MaxFrameNumMinus4);

} // namespace oltaric
