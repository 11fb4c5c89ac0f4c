// BitReader: the one reader of bit- and byte-packed formats in the suite. Reads never go past
// the end: a read beyond it returns zero and sets a sticky failure that the caller checks once
// (ok()), so a parser can read a whole record and then reject it. Big-endian by default,
// little-endian integer reads for the formats that need them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bits {

class BitReader {
public:
    BitReader() = default;
    BitReader(std::span<const std::uint8_t> data) : data_(data) {}
    BitReader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data), size) {}

    bool ok() const { return ok_; }
    void Fail() { ok_ = false; }
    std::size_t Size() const { return data_.size(); }
    // Position in whole bytes (rounded down) and in bits.
    std::size_t Position() const { return std::size_t(bitPos_ / 8); }
    std::uint64_t BitPosition() const { return bitPos_; }
    std::size_t Remaining() const { return bitPos_ >= data_.size() * 8ull ? 0 : data_.size() - Position(); }
    bool AtEnd() const { return Remaining() == 0; }
    // True and unchanged when at least `bytes` bytes are left; otherwise fails.
    bool Require(std::size_t bytes) {
        if (!ok_ || Remaining() < bytes || !IsAligned()) {
            ok_ = false;
            return false;
        }
        return true;
    }

    std::uint64_t GetBits(unsigned count) {
        if (count > 64 || !ok_ || bitPos_ + count > data_.size() * 8ull) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (unsigned i = 0; i < count; ++i) {
            std::uint8_t byte = data_[std::size_t(bitPos_ >> 3)];
            v = (v << 1) | ((byte >> (7 - (bitPos_ & 7))) & 1u);
            ++bitPos_;
        }
        return v;
    }
    bool GetFlag() { return GetBits(1) != 0; }
    void SkipBits(std::uint64_t count) {
        if (!ok_ || bitPos_ + count > data_.size() * 8ull) {
            ok_ = false;
            return;
        }
        bitPos_ += count;
    }
    void Skip(std::size_t bytes) { SkipBits(std::uint64_t(bytes) * 8); }

    std::uint8_t U8() { return std::uint8_t(GetBits(8)); }
    std::uint16_t U16() { return std::uint16_t(GetBits(16)); }
    std::uint32_t U24() { return std::uint32_t(GetBits(24)); }
    std::uint32_t U32() { return std::uint32_t(GetBits(32)); }
    std::uint64_t U64() { return GetBits(64); }
    std::uint16_t LE16() { return std::uint16_t(GetLE(2)); }
    std::uint32_t LE32() { return std::uint32_t(GetLE(4)); }
    std::uint64_t LE64() { return GetLE(8); }

    // Copies `size` bytes; fails (and returns empty) when not aligned or too few are left.
    std::vector<std::uint8_t> Bytes(std::size_t size) {
        if (!Require(size))
            return {};
        auto first = data_.begin() + std::ptrdiff_t(Position());
        std::vector<std::uint8_t> out(first, first + std::ptrdiff_t(size));
        bitPos_ += std::uint64_t(size) * 8;
        return out;
    }
    std::string Text(std::size_t size) {
        auto b = Bytes(size);
        return std::string(b.begin(), b.end());
    }
    // A view of `size` bytes from the current position, consumed.
    std::span<const std::uint8_t> View(std::size_t size) {
        if (!Require(size))
            return {};
        auto v = data_.subspan(Position(), size);
        bitPos_ += std::uint64_t(size) * 8;
        return v;
    }

    void AlignToByte() { bitPos_ = (bitPos_ + 7) & ~std::uint64_t(7); }
    bool IsAligned() const { return (bitPos_ & 7) == 0; }
    // Moves to an absolute byte position; fails when past the end.
    void Seek(std::size_t bytePos) {
        if (bytePos > data_.size()) {
            ok_ = false;
            return;
        }
        bitPos_ = std::uint64_t(bytePos) * 8;
    }
    // A reader over `size` bytes at absolute `offset` of the same data (fails both when outside).
    BitReader Sub(std::size_t offset, std::size_t size) {
        if (offset > data_.size() || size > data_.size() - offset) {
            ok_ = false;
            BitReader bad;
            bad.ok_ = false;
            return bad;
        }
        return BitReader(data_.subspan(offset, size));
    }

private:
    std::uint64_t GetLE(unsigned width) {
        if (!Require(width))
            return 0;
        std::uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i)
            v |= std::uint64_t(data_[Position() + i]) << (8 * i);
        bitPos_ += width * 8ull;
        return v;
    }

    std::span<const std::uint8_t> data_;
    std::uint64_t bitPos_ = 0;
    bool ok_ = true;
};

} // namespace bits
