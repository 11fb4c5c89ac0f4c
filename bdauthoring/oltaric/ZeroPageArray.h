// ZeroPageArray: a fixed-size array of zeros taken from calloc, so that the pages no element
// was written to take no memory (the entry-point tables are sized for the longest clip and
// mostly stay empty). Not copyable; indexing is unchecked, as with the arrays it replaces.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace oltaric {

template <class T>
class ZeroPageArray {
    static_assert(std::is_trivial_v<T>);

public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit ZeroPageArray(std::size_t count)
        : data_(static_cast<T*>(std::calloc(count ? count : 1, sizeof(T)))), size_(count) {
        if (!data_)
            throw std::bad_alloc();
    }
    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> data_;
    std::size_t size_;
};

} // namespace oltaric
