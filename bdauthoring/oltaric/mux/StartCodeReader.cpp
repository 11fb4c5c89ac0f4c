// StartCodeReader: block reads and a memchr-driven start-code search.
#include "StartCodeReader.h"

#include <cstring>

namespace oltaric {
namespace {
constexpr std::size_t kBlock = 4u << 20;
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
        buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos_));
        scan_ -= pos_;
        pos_ = 0;
    }
    std::size_t old = buffer_.size();
    buffer_.resize(old + kBlock);
    std::size_t got = std::fread(buffer_.data() + old, 1, kBlock, file_);
    if (got < kBlock) {
        eof_ = true;
        if (std::ferror(file_))
            readFailed_ = true;
    }
    buffer_.resize(old + got);
    return got > 0;
}

bool StartCodeReader::Next(std::span<const std::uint8_t>& range, int& code) {
    if (!started_) {
        started_ = true;
        More();
        scan_ = 0;
    }
    if (pos_ >= buffer_.size() && !More())
        return false;
    if (pos_ >= buffer_.size())
        return false;
    bool atCode = buffer_.size() - pos_ >= 4 && buffer_[pos_] == 0 && buffer_[pos_ + 1] == 0 && buffer_[pos_ + 2] == 1;
    if (scan_ < pos_ + (atCode ? 3 : 0))
        scan_ = pos_ + (atCode ? 3 : 0);
    // find the next 00 00 01 at or after scan_
    std::size_t end = 0;
    while (true) {
        bool found = false;
        while (scan_ + 3 <= buffer_.size()) {
            const void* hit = std::memchr(buffer_.data() + scan_ + 2, 1, buffer_.size() - scan_ - 2);
            if (!hit) {
                scan_ = buffer_.size() - 2;
                break;
            }
            std::size_t one = std::size_t(static_cast<const std::uint8_t*>(hit) - buffer_.data());
            if (buffer_[one - 1] == 0 && buffer_[one - 2] == 0 && one + 1 < buffer_.size() + 1) {
                end = one - 2;
                found = true;
                scan_ = one + 1;
                break;
            }
            scan_ = one - 1;
        }
        if (found && end + 4 <= buffer_.size())
            break;
        if (found) {
            // the code byte itself is not in yet: read on and look again from here
            scan_ = end;
        }
        if (!More()) {
            end = buffer_.size();
            break;
        }
    }
    code = atCode ? buffer_[pos_ + 3] : -1;
    range = std::span<const std::uint8_t>(buffer_.data() + pos_, end - pos_);
    consumed_ += end - pos_;
    pos_ = end;
    return true;
}

} // namespace oltaric
