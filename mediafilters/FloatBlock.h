// FloatBlock: a one-dimensional SAFEARRAY of 32-bit floats (VT_R4), the block format between the
// transform wrapper and its effect. Owns the array unless Release hands it out.
#pragma once

#include "core/Automation.h"

namespace wexbridge {

class FloatBlock {
public:
    FloatBlock() = default;
    explicit FloatBlock(std::size_t count);
    // Takes ownership of an array the effect handed back (null allowed).
    static FloatBlock Adopt(SAFEARRAY* array);
    FloatBlock(FloatBlock&& o) noexcept;
    FloatBlock& operator=(FloatBlock&& o) noexcept;
    FloatBlock(const FloatBlock&) = delete;
    FloatBlock& operator=(const FloatBlock&) = delete;
    ~FloatBlock();

    SAFEARRAY* Get() const { return array_; }
    explicit operator bool() const { return array_ != nullptr; }
    // Number of floats; 0 for an array that is not one-dimensional VT_R4.
    std::size_t Count() const;
    // The floats, accessible until the block goes (null for an unusable array).
    float* Data();

private:
    void Reset();
    SAFEARRAY* array_ = nullptr;
    bool accessed_ = false;
    float* data_ = nullptr;
};

} // namespace wexbridge
