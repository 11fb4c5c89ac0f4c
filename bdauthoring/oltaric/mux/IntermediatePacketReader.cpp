// IntermediatePacketReader: layout detection from the first record, block reads, unwrapping.
#include "IntermediatePacketReader.h"

#include "IntermediatePacketWriter.h"

#include <algorithm>

namespace oltaric {
namespace {
constexpr std::size_t kReadBlock = 1u << 20;
constexpr std::uint64_t kWrap34 = std::uint64_t(1) << 34;
} // namespace

IntermediatePacketReader::~IntermediatePacketReader() { Close(); }

void IntermediatePacketReader::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

bool IntermediatePacketReader::Fill(std::size_t need) {
    if (buffer_.Size() - pos_ >= need)
        return true;
    buffer_.Drop(pos_);
    pos_ = 0;
    if (!file_)
        return false;
    buffer_.ReadFrom(file_, kReadBlock);
    return buffer_.Size() >= need;
}

bool IntermediatePacketReader::Open(const std::string& path) {
    Close();
    buffer_.Clear();
    pos_ = 0;
    lastTime_ = wrapBase_ = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    if (!Fill(kIntermediateRecordSize) && buffer_.Size() < SOURCE_PACKET_SIZE)
        return false;
    // A 196-byte record has its sync byte at 8; a source packet at 4 (or bits 30-33 there).
    if (buffer_.Size() >= kIntermediateRecordSize && buffer_.Data()[8] == 0x47)
        recordSize_ = kIntermediateRecordSize;
    else
        recordSize_ = SOURCE_PACKET_SIZE;
    return true;
}

bool IntermediatePacketReader::Next(std::array<std::uint8_t, TS_PACKET_SIZE>& packet, std::uint64_t& time) {
    if (recordSize_ == 0 || !Fill(recordSize_))
        return false;
    std::span<const std::uint8_t> rec(buffer_.Data() + pos_, recordSize_);
    pos_ += recordSize_;
    if (recordSize_ == kIntermediateRecordSize) {
        time = 0;
        for (int i = 0; i < 8; ++i)
            time = (time << 8) | rec[std::size_t(i)];
        std::copy_n(rec.begin() + 8, TS_PACKET_SIZE, packet.begin());
    } else {
        std::uint64_t t = ReadArrivalTime(rec);
        if (t + wrapBase_ < lastTime_ && lastTime_ - (t + wrapBase_) > kWrap34 / 2)
            wrapBase_ += kWrap34;
        time = t + wrapBase_;
        std::copy_n(rec.begin() + 4, TS_PACKET_SIZE, packet.begin());
        packet[0] = 0x47;
    }
    lastTime_ = time;
    return true;
}

} // namespace oltaric
