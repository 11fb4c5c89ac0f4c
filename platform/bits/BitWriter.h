// BitWriter: the one writer of bit- and byte-packed formats in the suite (BD database files,
// PES/PSI, UDF descriptors, archives). Big-endian bits and integers by default, little-endian
// integers for the formats that need them, lengths reserved and patched later by position.
// Every patch is bounds-checked; nothing is written through raw pointer casts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace bits {

class BitWriter {
public:
    BitWriter() = default;
    explicit BitWriter(std::size_t reserve) { buf_.reserve(reserve); }

    // Appends the low `count` bits of `value`, most significant first (count 0..64).
    void PutBits(std::uint64_t value, unsigned count) {
        if (count > 64)
            throw std::invalid_argument("BitWriter::PutBits: more than 64 bits");
        for (unsigned i = count; i-- > 0;)
            PutBit(unsigned((value >> i) & 1u));
    }
    void PutBit(unsigned bit) {
        if (bitPos_ == 0)
            buf_.push_back(0);
        if (bit)
            buf_.back() |= std::uint8_t(0x80u >> bitPos_);
        bitPos_ = (bitPos_ + 1) & 7;
    }
    void PutFlag(bool b) { PutBit(b ? 1 : 0); }
    // Reserved bits set to one or to zero.
    void PutOnes(unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            PutBit(1);
    }
    void PutZeros(unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            PutBit(0);
    }

    void U8(std::uint8_t v) { PutBits(v, 8); }
    void U16(std::uint16_t v) { PutBits(v, 16); }
    void U24(std::uint32_t v) { PutBits(v, 24); }
    void U32(std::uint32_t v) { PutBits(v, 32); }
    void U64(std::uint64_t v) { PutBits(v, 64); }
    void LE16(std::uint16_t v) { PutLE(v, 2); }
    void LE32(std::uint32_t v) { PutLE(v, 4); }
    void LE64(std::uint64_t v) { PutLE(v, 8); }

    void Bytes(std::span<const std::uint8_t> data) {
        RequireAligned();
        buf_.insert(buf_.end(), data.begin(), data.end());
    }
    void Bytes(const void* data, std::size_t size) {
        Bytes(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), size));
    }
    // Text without terminator, padded with `pad` (or cut) to exactly `width` bytes when width > 0.
    void Text(std::string_view s, std::size_t width = 0, std::uint8_t pad = 0) {
        RequireAligned();
        if (width == 0) {
            buf_.insert(buf_.end(), s.begin(), s.end());
            return;
        }
        for (std::size_t i = 0; i < width; ++i)
            buf_.push_back(i < s.size() ? std::uint8_t(s[i]) : pad);
    }
    void Fill(std::size_t count, std::uint8_t value = 0) {
        RequireAligned();
        buf_.insert(buf_.end(), count, value);
    }
    // Pads with zero bits to the next byte, then with `fill` bytes to a multiple of `bytes`.
    void Align(std::size_t bytes = 1, std::uint8_t fill = 0) {
        bitPos_ = 0;
        if (bytes > 1)
            while (buf_.size() % bytes)
                buf_.push_back(fill);
    }

    bool IsAligned() const { return bitPos_ == 0; }
    // Current size in whole bytes (a partial byte counts as one).
    std::size_t Size() const { return buf_.size(); }
    std::size_t BitPosition() const { return buf_.size() * 8 - (bitPos_ ? 8 - bitPos_ : 0); }

    // Reserves `width` zero bytes (1, 2, 4 or 8) at the current, aligned position for a value
    // known later; returns the position for Patch.
    std::size_t Reserve(unsigned width) {
        RequireAligned();
        std::size_t at = buf_.size();
        buf_.insert(buf_.end(), width, 0);
        return at;
    }
    // Overwrites `width` bytes at `pos` with `value`, big-endian (or little-endian).
    void Patch(std::size_t pos, std::uint64_t value, unsigned width) { PatchImpl(pos, value, width, false); }
    void PatchLE(std::size_t pos, std::uint64_t value, unsigned width) { PatchImpl(pos, value, width, true); }
    // Patches the reserved field at `pos` with the number of bytes written after it
    // (the usual "length of what follows" field).
    void PatchLengthFollowing(std::size_t pos, unsigned width) {
        RequireAligned();
        Patch(pos, buf_.size() - pos - width, width);
    }
    void PatchBytes(std::size_t pos, std::span<const std::uint8_t> data) {
        if (pos > buf_.size() || data.size() > buf_.size() - pos)
            throw std::out_of_range("BitWriter::PatchBytes outside the written bytes");
        std::copy(data.begin(), data.end(), buf_.begin() + std::ptrdiff_t(pos));
    }

    const std::vector<std::uint8_t>& Data() const { return buf_; }
    std::vector<std::uint8_t> Take() {
        bitPos_ = 0;
        return std::move(buf_);
    }
    std::span<const std::uint8_t> View(std::size_t from, std::size_t count) const {
        if (from > buf_.size() || count > buf_.size() - from)
            throw std::out_of_range("BitWriter::View outside the written bytes");
        return {buf_.data() + from, count};
    }

private:
    void RequireAligned() const {
        if (bitPos_ != 0)
            throw std::logic_error("BitWriter: byte operation at an unaligned bit position");
    }
    void PutLE(std::uint64_t v, unsigned width) {
        RequireAligned();
        for (unsigned i = 0; i < width; ++i)
            buf_.push_back(std::uint8_t(v >> (8 * i)));
    }
    void PatchImpl(std::size_t pos, std::uint64_t value, unsigned width, bool little) {
        if (width == 0 || width > 8)
            throw std::invalid_argument("BitWriter::Patch width must be 1..8");
        if (pos > buf_.size() || width > buf_.size() - pos)
            throw std::out_of_range("BitWriter::Patch outside the written bytes");
        if (width < 8 && (value >> (8 * width)) != 0)
            throw std::overflow_error("BitWriter::Patch value does not fit its field");
        for (unsigned i = 0; i < width; ++i) {
            unsigned shift = little ? 8 * i : 8 * (width - 1 - i);
            buf_[pos + i] = std::uint8_t(value >> shift);
        }
    }

    std::vector<std::uint8_t> buf_;
    unsigned bitPos_ = 0; // bits already used in the last byte (0 = aligned)
};

} // namespace bits
