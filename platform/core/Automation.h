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

// SAFEARRAY features: what the elements hold, so destroy and copy free or copy them.
constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_UNKNOWN = 0x0200;
constexpr USHORT FADF_DISPATCH = 0x0400;
constexpr USHORT FADF_VARIANT = 0x0800;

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

// One-dimensional arrays (dims must be 1; nullptr otherwise) of VT_UI1, VT_I2, VT_I4, VT_UI4, VT_I8,
// VT_R4, VT_R8, VT_BOOL, VT_BSTR, VT_VARIANT, VT_UNKNOWN and VT_DISPATCH; the elements start zeroed
// (null strings and interfaces, VT_EMPTY variants). The lock count is atomic; the elements are not
// guarded, as on the platform.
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
// Element at indices[0] (DISP_E_BADINDEX outside the bounds). GetElement writes a copy the
// caller owns: a new BSTR, an AddRef'd interface, a VariantCopy into a VARIANT it treats as empty.
// PutElement takes, as on the platform, the BSTR itself for VT_BSTR, the interface pointer itself
// for VT_UNKNOWN and VT_DISPATCH, and a pointer to the value otherwise; it stores a copy and frees
// or releases what the slot held.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, void* value);
// Deep copy (strings copied, interfaces AddRef'd, variants copied); a null psa copies to null.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out);
// New bound of the one dimension; elements cut off are freed, new ones start zeroed.
// DISP_E_ARRAYISLOCKED while locked; on failure the array is unchanged.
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

// Flags of VariantChangeType.
constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
constexpr USHORT VARIANT_ALPHABOOL = 0x02; // VT_BOOL to text gives "True"/"False" instead of "-1"/"0"

// IDispatch is declared by the COM layer; it must derive from IUnknown alone, so that a
// VT_DISPATCH value is AddRef'd and released through its IUnknown part.
void VariantInit(VARIANT* v);
// Frees a BSTR, releases an interface, destroys an array (DISP_E_ARRAYISLOCKED, and the variant
// left as it was, when the array is locked); then VT_EMPTY. DISP_E_BADVARTYPE for unknown types.
HRESULT VariantClear(VARIANT* v);
// Deep copy; dest is cleared once the copy has succeeded (on failure dest is unchanged).
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Conversion between VT_EMPTY, the numeric types, VT_BOOL and VT_BSTR (decimal text in the C
// locale; text to a whole number rounds half to even). DISP_E_OVERFLOW when the value does not
// fit, DISP_E_TYPEMISMATCH for text that is no number or for other types. dest may be src.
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
