// Ownership, creation, access and resizing of held SAFEARRAYs.
#include "Ravelin/SafeArrayHolder.h"

#include <utility>

CSafeArrayHolder::CSafeArrayHolder(CSafeArrayHolder&& other) noexcept
    : owns_(other.owns_), array_(std::exchange(other.array_, nullptr)) {}

CSafeArrayHolder& CSafeArrayHolder::operator=(CSafeArrayHolder&& other) noexcept {
    if (this != &other) {
        Destroy();
        owns_ = other.owns_;
        array_ = std::exchange(other.array_, nullptr);
    }
    return *this;
}

CSafeArrayHolder::~CSafeArrayHolder() {
    Destroy();
}

bool CSafeArrayHolder::Create(VARTYPE vt, ULONG count) {
    if (array_)
        return false;
    SAFEARRAY* array = SafeArrayCreateVector(vt, 0, count);
    if (!array)
        return false;
    array_ = array;
    owns_ = true;
    return true;
}

bool CSafeArrayHolder::Attach(SAFEARRAY* array) {
    if (!array || SafeArrayGetDim(array) != 1)
        return false;
    if (array != array_) // attaching the array already held must not destroy it
        Destroy();
    array_ = array;
    owns_ = true;
    return true;
}

SAFEARRAY* CSafeArrayHolder::Detach() {
    return std::exchange(array_, nullptr);
}

ULONG CSafeArrayHolder::GetCount() const {
    LONG lower = 0, upper = -1;
    if (!array_ || FAILED(SafeArrayGetLBound(array_, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array_, 1, &upper)))
        return 0;
    return ULONG(std::int64_t(upper) - lower + 1);
}

void* CSafeArrayHolder::AccessData() {
    void* data = nullptr;
    HRESULT hr = SafeArrayAccessData(array_, &data);
    if (FAILED(hr))
        throw LockError("the array cannot be locked", hr);
    return data;
}

void CSafeArrayHolder::UnaccessData() {
    HRESULT hr = SafeArrayUnaccessData(array_);
    if (FAILED(hr))
        throw LockError("the array cannot be unlocked", hr);
}

void CSafeArrayHolder::Destroy() {
    SAFEARRAY* array = Detach();
    // A locked array refuses to be destroyed; it is left to whoever still accesses it.
    if (array && owns_)
        SafeArrayDestroy(array);
}

bool CSafeArrayHolder::Resize(ULONG count) {
    if (!array_)
        return false;
    if (count == GetCount())
        return true;
    // The new array is made first so that a failure keeps the one held.
    SAFEARRAY* resized = SafeArrayCreateVector(GetVartype(), 0, count);
    if (!resized)
        return false;
    Destroy();
    array_ = resized;
    owns_ = true;
    return true;
}

VARTYPE CSafeArrayHolder::GetVartype() const {
    VARTYPE vt = VT_EMPTY;
    if (array_)
        SafeArrayGetVartype(array_, &vt);
    return vt;
}
