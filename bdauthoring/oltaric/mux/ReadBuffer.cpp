// ReadBuffer: fread into uninitialised spare room, memmove on drop.
#include "ReadBuffer.h"

#include <algorithm>
#include <cstring>

namespace oltaric {

void ReadBuffer::Drop(std::size_t n) {
    n = std::min(n, size_);
    if (n == 0)
        return;
    std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ -= n;
}

std::size_t ReadBuffer::ReadFrom(std::FILE* file, std::size_t want) {
    if (size_ + want > capacity_) {
        std::size_t capacity = std::max(size_ + want, capacity_ + capacity_ / 2);
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
        if (size_)
            std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = capacity;
    }
    std::size_t got = file ? std::fread(data_.get() + size_, 1, want, file) : 0;
    size_ += got;
    return got;
}

} // namespace oltaric
