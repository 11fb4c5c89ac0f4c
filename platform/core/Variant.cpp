// VARIANT lifetime (init, clear, deep copy) and conversion between empty, numbers, VT_BOOL and
// text. Text is read and written in the C locale through std::from_chars / std::to_chars, so the
// user's locale never changes what a stored number means.
#include "core/AutomationDetail.h"
#include "core/Text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using core::detail::AddRefUnknown;
using core::detail::DispatchAsUnknown;
using core::detail::ReleaseUnknown;

bool IsKnownBaseType(VARTYPE base) {
    switch (base) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

// VT_VARIANT stands alone only behind VT_ARRAY or VT_BYREF.
bool IsValidType(VARTYPE vt) {
    VARTYPE base = vt & ~VARTYPE(VT_ARRAY | VT_BYREF);
    if (!IsKnownBaseType(base))
        return false;
    return base != VT_VARIANT || (vt & (VT_ARRAY | VT_BYREF)) != 0;
}

// ---- numbers ----

struct Number {
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;
    bool fromBool = false; // VARIANT_TRUE (-1) goes to unsigned types as all ones, as on the platform
};

std::string TrimmedAscii(BSTR s, bool& ok) {
    std::string out;
    ok = true;
    for (UINT k = 0, n = SysStringLen(s); k < n; ++k) {
        if (s[k] >= 0x80) {
            ok = false;
            return {};
        }
        out.push_back(char(s[k]));
    }
    std::size_t b = out.find_first_not_of(" \t");
    std::size_t e = out.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

template <typename T> bool ParseWhole(std::string_view text, T& value, std::errc& err) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    err = r.ec;
    return r.ptr == text.data() + text.size() && r.ec == std::errc();
}

HRESULT ParseNumber(BSTR s, bool forBool, Number& n) {
    bool ascii = true;
    std::string text = TrimmedAscii(s, ascii);
    if (!ascii || text.empty())
        return DISP_E_TYPEMISMATCH;
    if (forBool) {
        if (core::EqualsIgnoreCaseAscii(text, "true")) {
            n = Number{Number::Signed, -1, 0, 0, true};
            return S_OK;
        }
        if (core::EqualsIgnoreCaseAscii(text, "false")) {
            n = Number{Number::Signed, 0, 0, 0, true};
            return S_OK;
        }
    }
    std::string_view body = text;
    if (body.front() == '+') {
        body.remove_prefix(1); // from_chars takes no plus sign
        if (body.empty() || body.front() == '+' || body.front() == '-')
            return DISP_E_TYPEMISMATCH;
    }
    std::errc err{};
    n = Number{};
    if (ParseWhole(body, n.i, err)) {
        n.kind = Number::Signed;
        return S_OK;
    }
    if (body.front() != '-' && ParseWhole(body, n.u, err)) {
        n.kind = Number::Unsigned;
        return S_OK;
    }
    auto r = std::from_chars(body.data(), body.data() + body.size(), n.d, std::chars_format::general);
    if (r.ptr != body.data() + body.size())
        return DISP_E_TYPEMISMATCH;
    if (r.ec == std::errc::result_out_of_range)
        return DISP_E_OVERFLOW;
    if (r.ec != std::errc() || !std::isfinite(n.d))
        return DISP_E_TYPEMISMATCH;
    n.kind = Number::Real;
    return S_OK;
}

HRESULT ReadNumber(const VARIANT& v, bool forBool, Number& n) {
    n = Number{};
    switch (v.vt) {
    case VT_EMPTY:
        return S_OK;
    case VT_I1:
        n.i = v.cVal;
        return S_OK;
    case VT_I2:
        n.i = v.iVal;
        return S_OK;
    case VT_I4:
    case VT_INT:
        n.i = v.lVal;
        return S_OK;
    case VT_I8:
        n.i = v.llVal;
        return S_OK;
    case VT_BOOL:
        n.i = v.boolVal;
        n.fromBool = true;
        return S_OK;
    case VT_UI1:
        n.kind = Number::Unsigned;
        n.u = v.bVal;
        return S_OK;
    case VT_UI2:
        n.kind = Number::Unsigned;
        n.u = v.uiVal;
        return S_OK;
    case VT_UI4:
    case VT_UINT:
        n.kind = Number::Unsigned;
        n.u = v.ulVal;
        return S_OK;
    case VT_UI8:
        n.kind = Number::Unsigned;
        n.u = v.ullVal;
        return S_OK;
    case VT_R4:
        n.kind = Number::Real;
        n.d = v.fltVal;
        return S_OK;
    case VT_R8:
        n.kind = Number::Real;
        n.d = v.dblVal;
        return S_OK;
    case VT_BSTR:
        return ParseNumber(v.bstrVal, forBool, n);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

struct IntRange {
    std::int64_t lo;
    std::uint64_t hi;
    unsigned bits;
    bool isUnsigned;
};

bool IntegerRange(VARTYPE vt, IntRange& r) {
    using L = std::numeric_limits<std::int64_t>;
    switch (vt) {
    case VT_I1:
        r = {-128, 127, 8, false};
        return true;
    case VT_I2:
        r = {-32768, 32767, 16, false};
        return true;
    case VT_I4:
    case VT_INT:
        r = {-2147483648LL, 2147483647ULL, 32, false};
        return true;
    case VT_I8:
        r = {L::min(), std::uint64_t(L::max()), 64, false};
        return true;
    case VT_UI1:
        r = {0, 0xFF, 8, true};
        return true;
    case VT_UI2:
        r = {0, 0xFFFF, 16, true};
        return true;
    case VT_UI4:
    case VT_UINT:
        r = {0, 0xFFFFFFFFULL, 32, true};
        return true;
    case VT_UI8:
        r = {0, std::numeric_limits<std::uint64_t>::max(), 64, true};
        return true;
    default:
        return false;
    }
}

// The number as an integer of the range, its bits in `bits` (two's complement for negatives).
HRESULT ToInteger(const Number& n, const IntRange& r, std::uint64_t& bits) {
    if (n.fromBool && r.isUnsigned) {
        bits = std::uint64_t(n.i);
        if (r.bits < 64)
            bits &= (std::uint64_t(1) << r.bits) - 1;
        return S_OK;
    }
    switch (n.kind) {
    case Number::Signed:
        if (n.i < r.lo || (n.i > 0 && std::uint64_t(n.i) > r.hi))
            return DISP_E_OVERFLOW;
        bits = std::uint64_t(n.i);
        return S_OK;
    case Number::Unsigned:
        if (n.u > r.hi)
            return DISP_E_OVERFLOW;
        bits = n.u;
        return S_OK;
    case Number::Real: {
        double x = std::nearbyint(n.d); // the default rounding: half to even
        if (!std::isfinite(x) || x < double(r.lo) || !(x < double(r.hi) + 1.0))
            return DISP_E_OVERFLOW;
        bits = x < 0 ? std::uint64_t(std::int64_t(x)) : std::uint64_t(x);
        return S_OK;
    }
    }
    return E_UNEXPECTED;
}

double ToDouble(const Number& n) {
    switch (n.kind) {
    case Number::Signed:
        return double(n.i);
    case Number::Unsigned:
        return double(n.u);
    case Number::Real:
        return n.d;
    }
    return 0;
}

bool IsNonZero(const Number& n) {
    switch (n.kind) {
    case Number::Signed:
        return n.i != 0;
    case Number::Unsigned:
        return n.u != 0;
    case Number::Real:
        return n.d != 0;
    }
    return false;
}

void StoreInteger(VARIANT& out, VARTYPE vt, std::uint64_t bits) {
    out.llVal = 0;
    switch (vt) {
    case VT_I1:
        out.cVal = static_cast<signed char>(bits);
        break;
    case VT_I2:
        out.iVal = SHORT(bits);
        break;
    case VT_I4:
    case VT_INT:
        out.lVal = LONG(bits);
        break;
    case VT_I8:
        out.llVal = LONGLONG(bits);
        break;
    case VT_UI1:
        out.bVal = BYTE(bits);
        break;
    case VT_UI2:
        out.uiVal = USHORT(bits);
        break;
    case VT_UI4:
    case VT_UINT:
        out.ulVal = ULONG(bits);
        break;
    case VT_UI8:
        out.ullVal = bits;
        break;
    default:
        break;
    }
    out.vt = vt;
}

// ---- text ----

template <typename T> std::string ToText(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

HRESULT FormatText(const VARIANT& v, USHORT flags, std::string& text) {
    switch (v.vt) {
    case VT_EMPTY:
        text.clear();
        return S_OK;
    case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL)
            text = v.boolVal ? "True" : "False";
        else
            text = v.boolVal ? "-1" : "0";
        return S_OK;
    case VT_R4:
        text = ToText(v.fltVal);
        return S_OK;
    case VT_R8:
        text = ToText(v.dblVal);
        return S_OK;
    default:
        break;
    }
    Number n;
    HRESULT hr = ReadNumber(v, false, n);
    if (FAILED(hr))
        return hr;
    text = n.kind == Number::Unsigned ? ToText(n.u) : ToText(n.i);
    return S_OK;
}

HRESULT Convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out) {
    if (vt == src.vt)
        return VariantCopy(&out, &src);
    if (vt == VT_EMPTY)
        return S_OK; // out is already empty
    if (vt == VT_BSTR) {
        std::string text;
        HRESULT hr = FormatText(src, flags, text);
        if (FAILED(hr))
            return hr;
        BSTR s = core::AllocBstrUtf8(text);
        if (!s)
            return E_OUTOFMEMORY;
        out.vt = VT_BSTR;
        out.bstrVal = s;
        return S_OK;
    }
    Number n;
    HRESULT hr = ReadNumber(src, vt == VT_BOOL, n);
    if (FAILED(hr))
        return hr;
    IntRange range{};
    if (IntegerRange(vt, range)) {
        std::uint64_t bits = 0;
        hr = ToInteger(n, range, bits);
        if (SUCCEEDED(hr))
            StoreInteger(out, vt, bits);
        return hr;
    }
    switch (vt) {
    case VT_BOOL:
        out.vt = VT_BOOL;
        out.boolVal = IsNonZero(n) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case VT_R4: {
        double d = ToDouble(n);
        if (std::fabs(d) > double(FLT_MAX))
            return DISP_E_OVERFLOW;
        out.vt = VT_R4;
        out.fltVal = float(d);
        return S_OK;
    }
    case VT_R8:
        out.vt = VT_R8;
        out.dblVal = ToDouble(n);
        return S_OK;
    default:
        return IsValidType(vt) ? DISP_E_TYPEMISMATCH : DISP_E_BADVARTYPE;
    }
}

} // namespace

void VariantInit(VARIANT* v) {
    if (!v)
        return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v)
        return E_INVALIDARG;
    if (!IsValidType(v->vt))
        return DISP_E_BADVARTYPE;
    if (v->vt & VT_BYREF) {
        // The variant only points at the value; the owner frees it.
    } else if (v->vt & VT_ARRAY) {
        HRESULT hr = SafeArrayDestroy(v->parray);
        if (FAILED(hr))
            return hr;
    } else if (v->vt == VT_BSTR) {
        SysFreeString(v->bstrVal);
    } else if (v->vt == VT_UNKNOWN) {
        ReleaseUnknown(v->punkVal);
    } else if (v->vt == VT_DISPATCH) {
        ReleaseUnknown(DispatchAsUnknown(v->pdispVal));
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (dest == src)
        return S_OK;
    if (!IsValidType(src->vt))
        return DISP_E_BADVARTYPE;
    VARIANT copy = *src;
    if (src->vt & VT_BYREF) {
        // Shallow: both point at the same value.
    } else if (src->vt & VT_ARRAY) {
        HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
        if (FAILED(hr))
            return hr;
    } else if (src->vt == VT_BSTR) {
        if (BSTR s = src->bstrVal) {
            copy.bstrVal = SysAllocStringByteLen(static_cast<const char*>(static_cast<const void*>(s)),
                                                 SysStringByteLen(s));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        }
    } else if (src->vt == VT_UNKNOWN) {
        AddRefUnknown(src->punkVal);
    } else if (src->vt == VT_DISPATCH) {
        AddRefUnknown(DispatchAsUnknown(src->pdispVal));
    }
    HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (!IsValidType(src->vt) || !IsValidType(vt))
        return DISP_E_BADVARTYPE;
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = Convert(*src, flags, vt, out);
    if (FAILED(hr))
        return hr;
    // dest may be src: the result is complete before dest is cleared.
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&out);
        return hr;
    }
    *dest = out;
    return S_OK;
}
