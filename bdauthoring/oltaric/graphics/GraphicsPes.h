// Framing of graphics segments (presentation and interactive graphics, text subtitles): one
// segment in one PES packet of a private stream, and the PES cut into 188-byte transport packets
// of one PID with a running continuity counter; the last piece is padded by an adaptation field
// of 0xFF bytes. No state between calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace oltaric {

using TsPacket = std::array<std::uint8_t, 188>;

constexpr std::uint8_t kPrivateStream1 = 0xBD;
constexpr std::uint8_t kPrivateStream2 = 0xBF;

// The largest segment data one PES packet carries behind its 13-byte PTS+DTS header and the
// 3-byte segment header.
constexpr std::size_t kMaxSegmentData = 0xFFFF - 3 - 10 - 3;

// PES packet: 00 00 01 `streamId`, length, 0x84, then PTS and DTS (0xC0, 10) or a lone PTS
// (0x80, 5), then the segment type, its 16-bit length and `data` (at most kMaxSegmentData bytes).
std::vector<std::uint8_t> SegmentPes(std::uint8_t streamId, std::uint8_t type, std::span<const std::uint8_t> data,
                                     std::uint32_t pts, std::optional<std::uint32_t> dts);

// The same with the bytes after the PES header given whole (a segment and what follows it).
std::vector<std::uint8_t> PesPacket(std::uint8_t streamId, std::span<const std::uint8_t> payload, std::uint32_t pts,
                                    std::optional<std::uint32_t> dts);

// A PES packet of private stream 2 (text subtitles): 00 00 01 BF, length, then `payload` at
// once; this stream carries no PES header fields, its segments hold their own times.
std::vector<std::uint8_t> PrivateStream2Packet(std::span<const std::uint8_t> payload);

// Appends the transport packets of `pes` on `pid`; `counter` is the continuity counter of the
// next packet and is advanced.
void CutPes(std::span<const std::uint8_t> pes, std::uint16_t pid, std::uint8_t& counter, std::vector<TsPacket>& out);

} // namespace oltaric
