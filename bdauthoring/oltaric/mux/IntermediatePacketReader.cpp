// IntermediatePacketReader: layout detection from the first record, block reads, unwrapping.
#include "IntermediatePacketReader.h"

#include "IntermediatePacketWriter.h"
#include "bits/BitReader.h"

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
    if (buffer_.size() - pos_ >= need)
        return true;
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos_));
    pos_ = 0;
    if (!file_)
        return false;
    std::size_t old = buffer_.size();
    buffer_.resize(old + kReadBlock);
    std::size_t n = std::fread(buffer_.data() + old, 1, kReadBlock, file_);
    buffer_.resize(old + n);
    return buffer_.size() >= need;
}

bool IntermediatePacketReader::Open(const std::string& path) {
    Close();
    buffer_.clear();
    pos_ = 0;
    lastTime_ = wrapBase_ = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    if (!Fill(kIntermediateRecordSize) && buffer_.size() < SOURCE_PACKET_SIZE)
        return false;
    // A 196-byte record has its sync byte at 8; a source packet at 4 (or bits 30-33 there).
    if (buffer_.size() >= kIntermediateRecordSize && buffer_[8] == 0x47)
        recordSize_ = kIntermediateRecordSize;
    else
        recordSize_ = SOURCE_PACKET_SIZE;
    return true;
}

bool IntermediatePacketReader::Next(std::array<std::uint8_t, TS_PACKET_SIZE>& packet, std::uint64_t& time) {
    if (recordSize_ == 0 || !Fill(recordSize_))
        return false;
    std::span<const std::uint8_t> rec(buffer_.data() + pos_, recordSize_);
    pos_ += recordSize_;
    if (recordSize_ == kIntermediateRecordSize) {
        bits::BitReader r(rec.first(8));
        time = r.U64();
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
