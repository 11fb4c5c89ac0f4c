// IntermediatePacketReader: reads an intermediate packet file for the merge into a clip. Two
// layouts are accepted: the 196-byte records of IntermediatePacketWriter (full 64-bit times), and
// 192-byte source packets whose time keeps 30 bits in the header and bits 30-33 in the sync byte's
// place; the latter are unwrapped on the way in (a time that goes back is taken as a wrap), since
// the times of one file never decrease.
//
// Threads: one consumer on the job's worker thread; owns its file.
#pragma once

#include "ReadBuffer.h"
#include "SourcePacket.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace oltaric {

class IntermediatePacketReader {
public:
    IntermediatePacketReader() = default;
    ~IntermediatePacketReader();
    IntermediatePacketReader(const IntermediatePacketReader&) = delete;
    IntermediatePacketReader& operator=(const IntermediatePacketReader&) = delete;

    // False when the file cannot be opened or holds no whole record.
    bool Open(const std::string& path);
    // The next packet (188 bytes, sync byte restored) and its full arrival time; false at the end.
    bool Next(std::array<std::uint8_t, TS_PACKET_SIZE>& packet, std::uint64_t& time);
    void Close();

private:
    bool Fill(std::size_t need);

    std::FILE* file_ = nullptr;
    std::size_t recordSize_ = 0;
    ReadBuffer buffer_;
    std::size_t pos_ = 0;
    std::uint64_t lastTime_ = 0;
    std::uint64_t wrapBase_ = 0;
};

} // namespace oltaric
