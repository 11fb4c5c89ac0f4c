// AvcTailCheck: whether the last access unit of an AVC stream decodes whole. A picture of one
// slice that the file cuts short cannot be told from its slice header, so the last group of
// pictures (from its IDR on, after the parameter sets) is decoded with FFmpeg's H.264 decoder in
// strict mode: an error that first appears with the last access unit means the file ends inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace oltaric {

// `parameterSets`: SPS and PPS NAL units with their start codes; `units`: how many access units
// there are from the last IDR on, the last one being the one in question; `readUnit(i, bytes)`
// puts unit i into `bytes` (false when it cannot be had). The units are asked for one at a time,
// so only one is held. True also when the decoder cannot be set up or a unit cannot be had (the
// check is then left out) or an earlier unit already fails (not a cut at the end).
using AvcUnitReader = std::function<bool(std::size_t index, std::vector<std::uint8_t>& bytes)>;
bool LastAvcUnitDecodesWhole(std::span<const std::uint8_t> parameterSets, std::size_t units,
                             const AvcUnitReader& readUnit);

} // namespace oltaric
