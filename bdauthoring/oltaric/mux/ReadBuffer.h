// ReadBuffer: the bytes a sequential reader has taken from its file and not yet given out. Refills
// append straight from the file into spare room, without zero-filling it first; consumed bytes
// are dropped from the front by moving the rest down. The room grows only when one refill needs
// more than there is.
//
// Threads: owned by one reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace oltaric {

class ReadBuffer {
public:
    const std::uint8_t* Data() const { return data_.get(); }
    std::uint8_t* Data() { return data_.get(); }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }
    // Gives the room back (a reader at its end keeps nothing).
    void Release() {
        data_.reset();
        size_ = capacity_ = 0;
    }
    // Drops the first `n` bytes.
    void Drop(std::size_t n);
    // Appends up to `want` bytes read from `file`; how many came (fewer at the end or on an
    // error, which the caller tells apart with ferror).
    std::size_t ReadFrom(std::FILE* file, std::size_t want);

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace oltaric
