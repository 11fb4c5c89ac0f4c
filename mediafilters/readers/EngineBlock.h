// EngineBlock: an owned one-dimensional VT_R4 SAFEARRAY of interleaved samples, the block that
// crosses to the audio engine's host and device objects. One thread uses a block at a time.
#pragma once

#include "core/Automation.h"

#include <cstddef>

namespace readers {

class EngineBlock {
public:
    // count floats, all 0; Array() is null when it could not be created.
    explicit EngineBlock(std::size_t count);
    ~EngineBlock();
    EngineBlock(const EngineBlock&) = delete;
    EngineBlock& operator=(const EngineBlock&) = delete;

    SAFEARRAY* Array() const { return array_; }
    // The elements (the array stays locked while the block lives; callers may lock it again).
    float* Data() const { return data_; }
    std::size_t Count() const { return count_; }

private:
    SAFEARRAY* array_ = nullptr;
    float* data_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace readers
