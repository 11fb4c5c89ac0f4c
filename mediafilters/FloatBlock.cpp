// FloatBlock over the automation SAFEARRAY functions.
#include "FloatBlock.h"

#include <utility>

namespace wexbridge {

FloatBlock::FloatBlock(std::size_t count) : array_(SafeArrayCreateVector(VT_R4, 0, ULONG(count))) {}

FloatBlock FloatBlock::Adopt(SAFEARRAY* array) {
    FloatBlock b;
    b.array_ = array;
    return b;
}

FloatBlock::FloatBlock(FloatBlock&& o) noexcept
    : array_(std::exchange(o.array_, nullptr)), accessed_(std::exchange(o.accessed_, false)),
      data_(std::exchange(o.data_, nullptr)) {}

FloatBlock& FloatBlock::operator=(FloatBlock&& o) noexcept {
    if (this != &o) {
        Reset();
        array_ = std::exchange(o.array_, nullptr);
        accessed_ = std::exchange(o.accessed_, false);
        data_ = std::exchange(o.data_, nullptr);
    }
    return *this;
}

FloatBlock::~FloatBlock() {
    Reset();
}

void FloatBlock::Reset() {
    if (!array_)
        return;
    if (accessed_)
        SafeArrayUnaccessData(array_);
    SafeArrayDestroy(array_);
    array_ = nullptr;
    accessed_ = false;
    data_ = nullptr;
}

std::size_t FloatBlock::Count() const {
    if (!array_ || SafeArrayGetDim(array_) != 1)
        return 0;
    VARTYPE vt = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(array_, &vt)) || vt != VT_R4)
        return 0;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(array_, 1, &lo);
    SafeArrayGetUBound(array_, 1, &hi);
    return hi >= lo ? std::size_t(hi - lo + 1) : 0;
}

float* FloatBlock::Data() {
    if (!accessed_ && array_ && Count() > 0) {
        void* p = nullptr;
        if (SUCCEEDED(SafeArrayAccessData(array_, &p))) {
            accessed_ = true;
            data_ = static_cast<float*>(p);
        }
    }
    return data_;
}

} // namespace wexbridge
