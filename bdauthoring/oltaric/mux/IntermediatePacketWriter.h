// IntermediatePacketWriter: writes the packets of an intermediate file ("AUD.MPG", "SUB.MPG")
// that a video or audio-only builder later merges into a clip. Each record is 196 bytes: the
// packet's wanted arrival time as a big-endian 64-bit count of the 27 MHz clock, then the
// finished 188-byte TS packet. Keeping the full time means the merge never sees a wrapped time,
// however long the title. Times of one file never decrease.
//
// Threads: one producer on the job's worker thread.
#pragma once

#include "PacketOutput.h"

#include <cstdint>
#include <span>
#include <string>

namespace oltaric {

constexpr std::size_t kIntermediateRecordSize = 196;

class IntermediatePacketWriter {
public:
    bool Open(const std::string& path) { return out_.Open(path); }
    // `packet` is the 188-byte TS packet.
    void Write(std::uint64_t time, std::span<const std::uint8_t> packet);
    // Writes the record's time and gives its 188 packet bytes for the caller to fill completely
    // before its next call (a scratch packet when the file is not open).
    std::uint8_t* Append(std::uint64_t time);
    bool Close() { return out_.Close(); }
    bool Failed() const { return out_.Failed(); }
    std::uint64_t Count() const { return count_; }

private:
    PacketOutput out_;
    std::uint64_t count_ = 0;
    std::uint8_t spare_[kIntermediateRecordSize] = {};
};

} // namespace oltaric
