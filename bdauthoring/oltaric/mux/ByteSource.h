// ByteSource: sequential reading of an input file in large blocks with look-ahead, for the audio
// packetizer's frame and block readers. Optionally swaps each byte pair (16-bit little-endian
// words to big-endian) and stops at a byte limit (the end of a WAV "data" chunk).
//
// Threads: one reader on the job's worker thread; owns its file.
#pragma once

#include "ReadBuffer.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace oltaric {

class ByteSource {
public:
    ByteSource() = default;
    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    bool Open(const std::string& path);
    void Close();
    // Moves to an absolute offset of the file and drops what was buffered.
    bool Seek(std::uint64_t offset);
    // Reads from now on at most `bytes` more bytes.
    void Limit(std::uint64_t bytes) { limit_ = bytes; }
    void SwapPairs(bool swap) { swap_ = swap; }

    // Up to `n` bytes from the current position (fewer only at the end).
    std::span<const std::uint8_t> Peek(std::size_t n);
    void Consume(std::size_t n);
    std::uint64_t Position() const { return consumed_; }
    std::uint64_t FileSize() const { return size_; }

private:
    std::FILE* file_ = nullptr;
    ReadBuffer buffer_;
    std::size_t pos_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t fileOffset_ = 0;
    std::uint64_t limit_ = UINT64_MAX;
    std::uint64_t size_ = 0;
    bool swap_ = false;
    bool eof_ = false;
};

} // namespace oltaric
