// One-dimensional SAFEARRAYs: creation, the lock count behind access and destroy, bounds, element
// get and put, deep copy and redimensioning. The descriptor and the element block are separate
// heap blocks; the element block is zeroed so strings and interfaces start null and variants empty.
#include "core/AutomationDetail.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using core::detail::AddRefUnknown;
using core::detail::DispatchAsUnknown;
using core::detail::ReleaseUnknown;

constexpr ULONG kMaxLocks = 0xFFFF;

ULONG ElementSize(VARTYPE vt) {
    switch (vt) {
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_R4:
        return 4;
    case VT_I8:
    case VT_R8:
        return 8;
    case VT_BSTR:
        return sizeof(BSTR);
    case VT_UNKNOWN:
        return sizeof(IUnknown*);
    case VT_DISPATCH:
        return sizeof(IDispatch*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

USHORT FeaturesOf(VARTYPE vt) {
    USHORT f = FADF_HAVEVARTYPE;
    switch (vt) {
    case VT_BSTR:
        return f | FADF_BSTR;
    case VT_UNKNOWN:
        return f | FADF_UNKNOWN;
    case VT_DISPATCH:
        return f | FADF_DISPATCH;
    case VT_VARIANT:
        return f | FADF_VARIANT;
    default:
        return f;
    }
}

bool IsOneDimensional(const SAFEARRAY* psa) {
    return psa && psa->cDims == 1;
}

BYTE* Slot(SAFEARRAY* psa, std::size_t i) {
    return static_cast<BYTE*>(psa->pvData) + i * psa->cbElements;
}

template <typename T> T* SlotAs(SAFEARRAY* psa, std::size_t i) {
    return static_cast<T*>(static_cast<void*>(Slot(psa, i)));
}

// Frees or releases elements [from, to).
void ReleaseElements(SAFEARRAY* psa, std::size_t from, std::size_t to) {
    if (psa->vt != VT_BSTR && psa->vt != VT_UNKNOWN && psa->vt != VT_DISPATCH && psa->vt != VT_VARIANT)
        return; // plain values (numbers, bytes) own nothing: no walk over them
    for (std::size_t i = from; i < to; ++i) {
        switch (psa->vt) {
        case VT_BSTR: {
            BSTR& s = *SlotAs<BSTR>(psa, i);
            SysFreeString(s);
            s = nullptr;
            break;
        }
        case VT_UNKNOWN: {
            IUnknown*& p = *SlotAs<IUnknown*>(psa, i);
            ReleaseUnknown(p);
            p = nullptr;
            break;
        }
        case VT_DISPATCH: {
            IDispatch*& p = *SlotAs<IDispatch*>(psa, i);
            ReleaseUnknown(DispatchAsUnknown(p));
            p = nullptr;
            break;
        }
        case VT_VARIANT:
            VariantClear(SlotAs<VARIANT>(psa, i));
            break;
        default:
            break;
        }
    }
}

// The zero-based position of indices[0], or false outside the bounds.
bool Position(SAFEARRAY* psa, const LONG* indices, std::size_t& pos) {
    std::int64_t off = std::int64_t(indices[0]) - psa->rgsabound[0].lLbound;
    if (off < 0 || off >= std::int64_t(psa->rgsabound[0].cElements))
        return false;
    pos = std::size_t(off);
    return true;
}

// Copies one element from a slot of src into a slot of dst (both of src's type).
HRESULT CopyElement(VARTYPE vt, ULONG size, const void* from, void* to) {
    switch (vt) {
    case VT_BSTR: {
        BSTR s = *static_cast<const BSTR*>(from);
        BSTR copy = s ? SysAllocStringByteLen(static_cast<const char*>(static_cast<const void*>(s)),
                                              SysStringByteLen(s))
                      : nullptr;
        if (s && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(to) = copy;
        return S_OK;
    }
    case VT_UNKNOWN: {
        IUnknown* p = *static_cast<IUnknown* const*>(from);
        AddRefUnknown(p);
        *static_cast<IUnknown**>(to) = p;
        return S_OK;
    }
    case VT_DISPATCH: {
        IDispatch* p = *static_cast<IDispatch* const*>(from);
        AddRefUnknown(DispatchAsUnknown(p));
        *static_cast<IDispatch**>(to) = p;
        return S_OK;
    }
    case VT_VARIANT: {
        VARIANT* dst = static_cast<VARIANT*>(to);
        VariantInit(dst);
        return VariantCopy(dst, static_cast<const VARIANT*>(from));
    }
    default:
        std::memcpy(to, from, size);
        return S_OK;
    }
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
    ULONG size = ElementSize(vt);
    if (dims != 1 || !bounds || size == 0)
        return nullptr;
    ULONG count = bounds[0].cElements;
    if (count > std::numeric_limits<std::size_t>::max() / size)
        return nullptr;
    void* data = std::calloc(count ? count : 1, size);
    if (!data)
        return nullptr;
    SAFEARRAY* psa = new (std::nothrow) SAFEARRAY;
    if (!psa) {
        std::free(data);
        return nullptr;
    }
    psa->cDims = 1;
    psa->fFeatures = FeaturesOf(vt);
    psa->cbElements = size;
    psa->cLocks = 0;
    psa->pvData = data;
    psa->vt = vt;
    psa->rgsabound[0] = bounds[0];
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
    SAFEARRAYBOUND bound{elements, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (!psa)
        return S_OK;
    if (!IsOneDimensional(psa))
        return E_INVALIDARG;
    if (std::atomic_ref<ULONG>(psa->cLocks).load() > 0)
        return DISP_E_ARRAYISLOCKED;
    ReleaseElements(psa, 0, psa->rgsabound[0].cElements);
    std::free(psa->pvData);
    delete psa;
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
    if (!psa)
        return E_INVALIDARG;
    std::atomic_ref<ULONG> locks(psa->cLocks);
    ULONG n = locks.load();
    do {
        if (n >= kMaxLocks)
            return E_UNEXPECTED;
    } while (!locks.compare_exchange_weak(n, n + 1));
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
    if (!psa)
        return E_INVALIDARG;
    std::atomic_ref<ULONG> locks(psa->cLocks);
    ULONG n = locks.load();
    do {
        if (n == 0)
            return E_UNEXPECTED;
    } while (!locks.compare_exchange_weak(n, n - 1));
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data) {
    if (!psa || !data)
        return E_INVALIDARG;
    HRESULT hr = SafeArrayLock(psa);
    *data = SUCCEEDED(hr) ? psa->pvData : nullptr;
    return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
    return SafeArrayUnlock(psa);
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* lower) {
    if (!psa || !lower)
        return E_INVALIDARG;
    if (dim < 1 || dim > psa->cDims)
        return DISP_E_BADINDEX;
    if (!IsOneDimensional(psa))
        return E_INVALIDARG;
    *lower = psa->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* upper) {
    LONG lower = 0;
    HRESULT hr = SafeArrayGetLBound(psa, dim, &lower);
    if (FAILED(hr))
        return hr;
    if (!upper)
        return E_INVALIDARG;
    *upper = LONG(std::int64_t(lower) + std::int64_t(psa->rgsabound[0].cElements) - 1);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) {
    return psa ? psa->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa) {
    return psa ? psa->cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt) {
    if (!psa || !vt)
        return E_INVALIDARG;
    *vt = psa->vt;
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* value) {
    if (!IsOneDimensional(psa) || !indices || !value)
        return E_INVALIDARG;
    std::size_t pos = 0;
    if (!Position(psa, indices, pos))
        return DISP_E_BADINDEX;
    HRESULT hr = SafeArrayLock(psa);
    if (FAILED(hr))
        return hr;
    hr = CopyElement(psa->vt, psa->cbElements, Slot(psa, pos), value);
    SafeArrayUnlock(psa);
    return hr;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, void* value) {
    if (!IsOneDimensional(psa) || !indices)
        return E_INVALIDARG;
    // Null is a valid BSTR or interface; every other type needs a value to copy.
    bool pointerValued = psa->vt == VT_BSTR || psa->vt == VT_UNKNOWN || psa->vt == VT_DISPATCH;
    if (!value && !pointerValued)
        return E_INVALIDARG;
    std::size_t pos = 0;
    if (!Position(psa, indices, pos))
        return DISP_E_BADINDEX;
    HRESULT hr = SafeArrayLock(psa);
    if (FAILED(hr))
        return hr;
    // Build the new value beside the slot, then swap it in, so a failed copy leaves the slot as it was.
    alignas(VARIANT) BYTE fresh[sizeof(VARIANT)];
    if (pointerValued) {
        // The value is the BSTR or interface pointer itself.
        hr = CopyElement(psa->vt, psa->cbElements, &value, fresh);
    } else {
        hr = CopyElement(psa->vt, psa->cbElements, value, fresh);
    }
    if (SUCCEEDED(hr)) {
        ReleaseElements(psa, pos, pos + 1);
        std::memcpy(Slot(psa, pos), fresh, psa->cbElements);
    }
    SafeArrayUnlock(psa);
    return hr;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!psa)
        return S_OK;
    if (!IsOneDimensional(psa))
        return E_INVALIDARG;
    SAFEARRAY* copy = SafeArrayCreate(psa->vt, 1, psa->rgsabound);
    if (!copy)
        return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < psa->rgsabound[0].cElements; ++i) {
        HRESULT hr = CopyElement(psa->vt, psa->cbElements, Slot(psa, i), Slot(copy, i));
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *out = copy;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* newBound) {
    if (!IsOneDimensional(psa) || !newBound)
        return E_INVALIDARG;
    if (std::atomic_ref<ULONG>(psa->cLocks).load() > 0)
        return DISP_E_ARRAYISLOCKED;
    std::size_t oldCount = psa->rgsabound[0].cElements;
    std::size_t newCount = newBound->cElements;
    if (newCount > std::numeric_limits<std::size_t>::max() / psa->cbElements)
        return E_OUTOFMEMORY;
    if (newCount > oldCount) {
        void* grown = std::realloc(psa->pvData, newCount * psa->cbElements);
        if (!grown)
            return E_OUTOFMEMORY;
        psa->pvData = grown;
        std::memset(Slot(psa, oldCount), 0, (newCount - oldCount) * psa->cbElements);
    } else if (newCount < oldCount) {
        ReleaseElements(psa, newCount, oldCount);
        // A failed shrink keeps the larger block, which is still valid.
        if (void* shrunk = std::realloc(psa->pvData, (newCount ? newCount : 1) * psa->cbElements))
            psa->pvData = shrunk;
    }
    psa->rgsabound[0] = *newBound;
    return S_OK;
}
