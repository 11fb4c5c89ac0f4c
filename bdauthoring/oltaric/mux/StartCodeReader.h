// StartCodeReader: reads a video elementary stream in large blocks and hands it out as the
// byte ranges between start codes (00 00 01 xx): each range begins at its start code and runs
// to the next one, so the ranges of a stream, laid end to end, give back every byte of it
// (bytes ahead of the first start code come out as a range of code -1).
//
// Threads: one reader on the job's worker thread; owns its file.
#pragma once

#include "ReadBuffer.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace oltaric {

class StartCodeReader {
public:
    StartCodeReader() = default;
    ~StartCodeReader();
    StartCodeReader(const StartCodeReader&) = delete;
    StartCodeReader& operator=(const StartCodeReader&) = delete;

    bool Open(const std::string& path);
    // The next range and the byte after its start code (-1 for leading bytes); false at the end.
    // The range stays valid until the next call.
    bool Next(std::span<const std::uint8_t>& range, int& code);
    std::uint64_t Consumed() const { return consumed_; }
    std::uint64_t FileSize() const { return size_; }
    bool ReadFailed() const { return readFailed_; }

private:
    bool More();

    std::FILE* file_ = nullptr;
    ReadBuffer buffer_;
    std::size_t pos_ = 0;
    std::size_t scan_ = 0; // where the search for the next start code resumes
    std::uint64_t consumed_ = 0;
    std::uint64_t size_ = 0;
    bool eof_ = false;
    bool readFailed_ = false;
    bool started_ = false;
};

} // namespace oltaric
