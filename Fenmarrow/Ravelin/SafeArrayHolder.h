// CSafeArrayHolder: holds a one-dimensional SAFEARRAY, destroying it when it owns it. Audio blocks
// cross the COM interfaces this way, as VT_R4 arrays of interleaved samples of all channels.
//
// Ownership: an array given to the constructor is only borrowed (read an argument, leave it alive);
// Create and Attach make the holder own its array. A holder is not copyable (two owners would
// destroy one array twice); it can be moved. No locking: one thread uses a holder at a time.
#pragma once

#include "core/Automation.h"

#include <stdexcept>

class CSafeArrayHolder {
public:
    // Raised when AccessData or UnaccessData cannot lock or unlock the array.
    class LockError : public std::runtime_error {
    public:
        LockError(const char* what, HRESULT hr) : std::runtime_error(what), hr_(hr) {}
        HRESULT Result() const { return hr_; }

    private:
        HRESULT hr_;
    };

    CSafeArrayHolder() = default;
    // Borrows the array: it is not destroyed with the holder.
    explicit CSafeArrayHolder(SAFEARRAY* array) : array_(array) {}
    CSafeArrayHolder(const CSafeArrayHolder&) = delete;
    CSafeArrayHolder& operator=(const CSafeArrayHolder&) = delete;
    CSafeArrayHolder(CSafeArrayHolder&& other) noexcept;
    CSafeArrayHolder& operator=(CSafeArrayHolder&& other) noexcept;
    ~CSafeArrayHolder();

    // A new owned array of count elements of type vt, lower bound 0; false when the holder already
    // holds an array (which stays untouched) or the array cannot be created.
    bool Create(VARTYPE vt, ULONG count);
    // Takes ownership of a one-dimensional array, destroying the owned one held so far; false, and
    // nothing changed, for a null or not one-dimensional array.
    bool Attach(SAFEARRAY* array);
    // Gives the array up without destroying it; the holder is empty afterwards.
    SAFEARRAY* Detach();
    // Elements in the one dimension; 0 when empty.
    ULONG GetCount() const;
    // Locks the array and returns its elements; throws LockError when it cannot be locked.
    void* AccessData();
    // Unlocks the array; throws LockError when it cannot be unlocked.
    void UnaccessData();
    bool IsEmpty() const { return array_ == nullptr; }
    // The held array (still held), for passing to a callee that fills it.
    SAFEARRAY* Get() const { return array_; }
    // Forgets the array, destroying it when owned.
    void Destroy();
    // A new array of count elements of the same type (unless count is the current count, which
    // keeps the array and its elements). False when empty or when the new array cannot be created;
    // the array held stays as it was then.
    bool Resize(ULONG count);
    // Element type of the array held; VT_EMPTY when empty.
    VARTYPE GetVartype() const;

private:
    bool owns_ = false;
    SAFEARRAY* array_ = nullptr;
};
