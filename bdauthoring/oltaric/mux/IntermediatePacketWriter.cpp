// IntermediatePacketWriter: 8-byte big-endian time + 188-byte packet records, laid out in place
// in the output's buffer.
#include "IntermediatePacketWriter.h"

#include <algorithm>
#include <cstring>

namespace oltaric {

std::uint8_t* IntermediatePacketWriter::Append(std::uint64_t time) {
    std::uint8_t* rec = out_.Append(kIntermediateRecordSize);
    if (!rec)
        rec = spare_;
    for (int i = 0; i < 8; ++i)
        rec[i] = std::uint8_t(time >> (56 - 8 * i));
    ++count_;
    return rec + 8;
}

void IntermediatePacketWriter::Write(std::uint64_t time, std::span<const std::uint8_t> packet) {
    std::uint8_t* at = Append(time);
    std::size_t n = std::min<std::size_t>(packet.size(), kIntermediateRecordSize - 8);
    std::memcpy(at, packet.data(), n);
    std::memset(at + n, 0xFF, kIntermediateRecordSize - 8 - n);
}

} // namespace oltaric
