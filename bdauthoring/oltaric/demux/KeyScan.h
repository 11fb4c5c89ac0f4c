// Where demultiplexing starts: the first transport packet (of the video PID) holding an AVC
// access unit delimiter of an I-capable picture, or an MPEG-2 sequence or GOP header, and the
// first 2,048-byte program-stream block holding an MPEG-2 sequence or GOP header. -1: none.
#pragma once

#include <cstdint>
#include <string>

namespace oltaric {

std::int64_t FindFirstAvcKeyPacket(const std::string& path, int videoPid = -1);
std::int64_t FindFirstMpeg2KeyPacket(const std::string& path, int videoPid = -1);
std::int64_t FindFirstMpeg2KeyBlock(const std::string& path);

} // namespace oltaric
