// ByteSource: block reads with an optional pair swap and a byte limit.
#include "ByteSource.h"

#include <algorithm>
#include <utility>

namespace oltaric {
namespace {
constexpr std::size_t kBlock = 1u << 20;
}

ByteSource::~ByteSource() { Close(); }

bool ByteSource::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        long s = std::ftell(file_);
        size_ = s > 0 ? std::uint64_t(s) : 0;
    }
    return Seek(0);
}

void ByteSource::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    buffer_.Clear();
    pos_ = 0;
}

bool ByteSource::Seek(std::uint64_t offset) {
    if (!file_ || std::fseek(file_, long(offset), SEEK_SET) != 0)
        return false;
    buffer_.Clear();
    pos_ = 0;
    fileOffset_ = offset;
    consumed_ = offset;
    eof_ = false;
    limit_ = UINT64_MAX;
    return true;
}

std::span<const std::uint8_t> ByteSource::Peek(std::size_t n) {
    while (buffer_.Size() - pos_ < n && !eof_ && file_) {
        buffer_.Drop(pos_);
        pos_ = 0;
        std::size_t old = buffer_.Size();
        std::size_t want = std::max(kBlock, n);
        std::size_t got = buffer_.ReadFrom(file_, want);
        if (got < want)
            eof_ = true;
        if (swap_) {
            // pairs are counted from the file offset where swapping began (even block sizes)
            std::uint8_t* b = buffer_.Data() + old;
            for (std::size_t i = 0; i + 1 < got; i += 2)
                std::swap(b[i], b[i + 1]);
        }
        fileOffset_ += got;
    }
    std::size_t avail = buffer_.Size() - pos_;
    std::uint64_t left = limit_ == UINT64_MAX ? avail : limit_;
    std::size_t give = std::size_t(std::min<std::uint64_t>({std::uint64_t(n), std::uint64_t(avail), left}));
    return {buffer_.Data() + pos_, give};
}

void ByteSource::Consume(std::size_t n) {
    n = std::min(n, buffer_.Size() - pos_);
    pos_ += n;
    consumed_ += n;
    if (limit_ != UINT64_MAX)
        limit_ -= std::min<std::uint64_t>(limit_, n);
}

} // namespace oltaric
