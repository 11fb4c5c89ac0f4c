// StartCodeReader: block reads and a memchr-driven start-code search.
#include "StartCodeReader.h"

#include <cstring>

namespace oltaric {
namespace {
constexpr std::size_t kBlock = 1u << 20;
}

StartCodeReader::~StartCodeReader() {
    if (file_)
        std::fclose(file_);
}

bool StartCodeReader::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        long s = std::ftell(file_);
        size_ = s > 0 ? std::uint64_t(s) : 0;
        std::fseek(file_, 0, SEEK_SET);
    }
    return true;
}

bool StartCodeReader::More() {
    if (eof_ || !file_)
        return false;
    if (pos_ > 0) {
        buffer_.Drop(pos_);
        scan_ -= pos_;
        pos_ = 0;
    }
    std::size_t got = buffer_.ReadFrom(file_, kBlock);
    if (got < kBlock) {
        eof_ = true;
        if (std::ferror(file_))
            readFailed_ = true;
    }
    return got > 0;
}

bool StartCodeReader::Next(std::span<const std::uint8_t>& range, int& code) {
    if (!started_) {
        started_ = true;
        More();
        scan_ = 0;
    }
    if (pos_ >= buffer_.Size() && !More()) {
        // everything is given out: the block is free for what follows the end (the tail check)
        buffer_.Release();
        pos_ = scan_ = 0;
        return false;
    }
    // refills move the bytes: the view is taken again after each
    const std::uint8_t* data = buffer_.Data();
    std::size_t size = buffer_.Size();
    bool atCode = size - pos_ >= 4 && data[pos_] == 0 && data[pos_ + 1] == 0 && data[pos_ + 2] == 1;
    if (scan_ < pos_ + (atCode ? 3 : 0))
        scan_ = pos_ + (atCode ? 3 : 0);
    // find the next 00 00 01 at or after scan_
    std::size_t end = 0;
    while (true) {
        bool found = false;
        while (scan_ + 3 <= size) {
            const void* hit = std::memchr(data + scan_ + 2, 1, size - scan_ - 2);
            if (!hit) {
                scan_ = size - 2;
                break;
            }
            std::size_t one = std::size_t(static_cast<const std::uint8_t*>(hit) - data);
            if (data[one - 1] == 0 && data[one - 2] == 0 && one + 1 < size + 1) {
                end = one - 2;
                found = true;
                scan_ = one + 1;
                break;
            }
            scan_ = one - 1;
        }
        if (found && end + 4 <= size)
            break;
        if (found) {
            // the code byte itself is not in yet: read on and look again from here
            scan_ = end;
        }
        bool more = More();
        data = buffer_.Data();
        size = buffer_.Size();
        if (!more) {
            end = size;
            break;
        }
    }
    code = atCode ? data[pos_ + 3] : -1;
    range = std::span<const std::uint8_t>(data + pos_, end - pos_);
    consumed_ += end - pos_;
    pos_ = end;
    return true;
}

} // namespace oltaric
