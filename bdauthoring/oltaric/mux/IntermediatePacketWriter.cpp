// IntermediatePacketWriter: 8-byte time + 188-byte packet records, laid out with BitWriter.
#include "IntermediatePacketWriter.h"

#include "bits/BitWriter.h"

namespace oltaric {

void IntermediatePacketWriter::Write(std::uint64_t time, std::span<const std::uint8_t> packet) {
    bits::BitWriter w(kIntermediateRecordSize);
    w.U64(time);
    w.Bytes(packet.first(std::min<std::size_t>(packet.size(), 188)));
    w.Fill(kIntermediateRecordSize - w.Size(), 0xFF);
    out_.Write(w.Data());
    ++count_;
}

} // namespace oltaric
