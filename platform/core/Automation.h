// OLE Automation values: BSTR (length-prefixed UTF-16), VARIANT and one-dimensional SAFEARRAY.
// The functions keep the platform's names and results so the suite's code reads as written.
#pragma once

#include "core/Unknown.h"

#include <string>
#include <string_view>

// ---- BSTR ----------------------------------------------------------------------------------
// A BSTR points at the first character; the byte length (without terminator) is stored in the
// 4 bytes before it, and a zero char16_t follows the text. nullptr is the empty string.
using BSTR = char16_t*;

BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, UINT length); // text may be null: uninitialised space
BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength);
void SysFreeString(BSTR s);
UINT SysStringLen(BSTR s);
UINT SysStringByteLen(BSTR s);
// Frees *s and stores a copy of text (SysReAllocString).
int SysReAllocString(BSTR* s, const char16_t* text);

namespace core {
BSTR AllocBstr(std::u16string_view text);
BSTR AllocBstrUtf8(std::string_view utf8);
std::u16string BstrToU16(BSTR s);
std::string BstrToUtf8(BSTR s);

// Owning BSTR holder (CComBSTR in spirit).
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text) : s_(AllocBstr(text)) {}
    explicit Bstr(const char16_t* text) : s_(SysAllocString(text)) {}
    Bstr(const Bstr& o) : s_(o.s_ ? SysAllocStringLen(o.s_, SysStringLen(o.s_)) : nullptr) {}
    Bstr(Bstr&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Bstr& operator=(Bstr o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~Bstr() { SysFreeString(s_); }
    static Bstr FromUtf8(std::string_view utf8) { return Attach(AllocBstrUtf8(utf8)); }
    static Bstr Attach(BSTR s) {
        Bstr b;
        b.s_ = s;
        return b;
    }
    BSTR Detach() {
        BSTR s = s_;
        s_ = nullptr;
        return s;
    }
    BSTR* operator&() {
        SysFreeString(s_);
        s_ = nullptr;
        return &s_;
    }
    BSTR Get() const { return s_; }
    operator BSTR() const { return s_; }
    UINT Length() const { return SysStringLen(s_); }
    std::u16string ToU16() const { return BstrToU16(s_); }
    std::string ToUtf8() const { return BstrToUtf8(s_); }

private:
    BSTR s_ = nullptr;
};
} // namespace core

// ---- SAFEARRAY -----------------------------------------------------------------------------
enum VARENUM : USHORT {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};
using VARTYPE = USHORT;

struct SAFEARRAYBOUND {
    ULONG cElements = 0;
    LONG lLbound = 0;
};

struct SAFEARRAY {
    USHORT cDims = 0;
    USHORT fFeatures = 0;
    ULONG cbElements = 0;
    ULONG cLocks = 0;
    void* pvData = nullptr;
    VARTYPE vt = VT_EMPTY; // element type (kept by our implementation; the platform keeps it beside)
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

// One-dimensional arrays of VT_UI1, VT_I2, VT_I4, VT_R4, VT_R8, VT_BSTR, VT_VARIANT, VT_UNKNOWN ...
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
HRESULT SafeArrayDestroy(SAFEARRAY* psa); // DISP_E_ARRAYISLOCKED while locked
HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa); // E_UNEXPECTED when not locked
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* lower);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* upper);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt);
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, void* value);
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out);
HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* newBound);

// ---- VARIANT -------------------------------------------------------------------------------
struct IDispatch;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    WORD wReserved1 = 0, wReserved2 = 0, wReserved3 = 0;
    union {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        SHORT iVal;
        USHORT uiVal;
        BYTE bVal;
        signed char cVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        VARIANT* pvarVal;
        void* byref;
    };
    VARIANT() : llVal(0) {}
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);                        // frees BSTR, releases interfaces, destroys arrays
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);  // deep copy; dest is cleared first
// Conversion between the numeric types, VT_BOOL and VT_BSTR (decimal text in the C locale).
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

namespace core {
// Owning VARIANT (CComVariant in spirit).
class Variant : public VARIANT {
public:
    Variant() { VariantInit(this); }
    Variant(const Variant& o) : Variant() { VariantCopy(this, &o); }
    Variant(const VARIANT& o) : Variant() { VariantCopy(this, &o); }
    explicit Variant(LONG v) : Variant() {
        vt = VT_I4;
        lVal = v;
    }
    explicit Variant(double v) : Variant() {
        vt = VT_R8;
        dblVal = v;
    }
    explicit Variant(bool v) : Variant() {
        vt = VT_BOOL;
        boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    }
    explicit Variant(std::u16string_view s) : Variant() {
        vt = VT_BSTR;
        bstrVal = AllocBstr(s);
    }
    Variant& operator=(const Variant& o) {
        if (this != &o)
            VariantCopy(this, &o);
        return *this;
    }
    ~Variant() { VariantClear(this); }
};
} // namespace core
