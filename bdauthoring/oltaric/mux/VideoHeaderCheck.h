// The range check of a video elementary stream's headers before anything is authored from it:
// the AVC sequence and picture parameter sets and slice headers, the MPEG-2 sequence header and
// the VC-1 advanced-profile sequence header, each value against the range its coding standard
// allows. Source verification refuses a stream whose check names a field.
#pragma once

#include <cstdint>
#include <span>

namespace oltaric {

enum class VideoCoding { Mpeg2, Avc, Vc1 };

// The first field out of range in the headers found in `es` (the stream's first bytes), or null.
const char* FindBadVideoHeaderField(std::span<const std::uint8_t> es, VideoCoding coding);

} // namespace oltaric
