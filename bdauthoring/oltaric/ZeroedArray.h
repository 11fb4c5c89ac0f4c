// ZeroedArray: a fixed-size array that starts zero-filled without writing its memory: it comes
// from the allocator's zeroed pages, so the parts never used cost no resident memory (the EP map
// arrays are allocated at full capacity and mostly stay empty).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace oltaric {

template <typename T> class ZeroedArray {
    static_assert(std::is_trivial_v<T>, "zero bytes must be a valid value");

public:
    explicit ZeroedArray(std::size_t count) : data_(static_cast<T*>(std::calloc(count ? count : 1, sizeof(T)))) {
        if (!data_)
            throw std::bad_alloc();
        size_ = count;
    }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> data_;
    std::size_t size_ = 0;
};

} // namespace oltaric
