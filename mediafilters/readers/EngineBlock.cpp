// EngineBlock: a VT_R4 vector kept locked for direct access.
#include "EngineBlock.h"

#include <cstring>

namespace readers {

EngineBlock::EngineBlock(std::size_t count) {
    array_ = SafeArrayCreateVector(VT_R4, 0, ULONG(count));
    if (!array_)
        return;
    void* p = nullptr;
    if (FAILED(SafeArrayAccessData(array_, &p))) {
        SafeArrayDestroy(array_);
        array_ = nullptr;
        return;
    }
    data_ = static_cast<float*>(p);
    count_ = count;
    if (count)
        std::memset(data_, 0, count * sizeof(float));
}

EngineBlock::~EngineBlock() {
    if (array_) {
        SafeArrayUnaccessData(array_);
        SafeArrayDestroy(array_);
    }
}

} // namespace readers
