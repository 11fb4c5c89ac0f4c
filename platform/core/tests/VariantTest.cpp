// VARIANT clear and deep copy (checked with a counting COM object) and VariantChangeType between
// numbers, booleans and text in the C locale.
#include "Counted.h"
#include "core/Automation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <limits>

namespace {

using namespace std::string_literals;
using testobj::CCounted;
using testobj::RefCount;

VARIANT Make(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}
VARIANT I4(LONG x) {
    VARIANT v = Make(VT_I4);
    v.lVal = x;
    return v;
}
VARIANT I8(LONGLONG x) {
    VARIANT v = Make(VT_I8);
    v.llVal = x;
    return v;
}
VARIANT UI4(ULONG x) {
    VARIANT v = Make(VT_UI4);
    v.ulVal = x;
    return v;
}
VARIANT R8(double x) {
    VARIANT v = Make(VT_R8);
    v.dblVal = x;
    return v;
}
VARIANT R4(float x) {
    VARIANT v = Make(VT_R4);
    v.fltVal = x;
    return v;
}
VARIANT Bool(bool x) {
    VARIANT v = Make(VT_BOOL);
    v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
VARIANT Text(std::u16string_view s) {
    VARIANT v = Make(VT_BSTR);
    v.bstrVal = core::AllocBstr(s);
    return v;
}

// The value as text for comparisons in the tables, read field by field.
std::string Show(const VARIANT& v) {
    switch (v.vt) {
    case VT_EMPTY:
        return "empty";
    case VT_I2:
        return "i2:" + std::to_string(v.iVal);
    case VT_I4:
        return "i4:" + std::to_string(v.lVal);
    case VT_I8:
        return "i8:" + std::to_string(v.llVal);
    case VT_UI1:
        return "ui1:" + std::to_string(v.bVal);
    case VT_UI4:
        return "ui4:" + std::to_string(v.ulVal);
    case VT_R4:
        return "r4:" + std::to_string(v.fltVal);
    case VT_R8:
        return "r8:" + std::to_string(v.dblVal);
    case VT_BOOL:
        return "bool:" + std::to_string(v.boolVal);
    case VT_BSTR:
        return "bstr:" + core::BstrToUtf8(v.bstrVal);
    default:
        return "vt" + std::to_string(v.vt);
    }
}

TEST(Variant, CopyOfScalarsKeepsTypeAndValue) {
    const VARIANT values[] = {Make(VT_EMPTY), I4(-7),   I8(1LL << 40), UI4(4000000000u),
                              R8(0.5),        R4(2.5f), Bool(true)};
    for (const VARIANT& v : values) {
        VARIANT copy = I4(1);
        ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
        EXPECT_EQ(Show(copy), Show(v));
    }
}

TEST(Variant, StringCopyIsDeep) {
    VARIANT src = Text(u"a\0b"s);
    VARIANT dst;
    VariantInit(&dst);
    ASSERT_EQ(VariantCopy(&dst, &src), S_OK);
    EXPECT_NE(dst.bstrVal, src.bstrVal);
    EXPECT_EQ(core::BstrToU16(dst.bstrVal), u"a\0b"s);
    EXPECT_EQ(VariantClear(&src), S_OK);
    EXPECT_EQ(src.vt, VT_EMPTY);
    EXPECT_EQ(core::BstrToU16(dst.bstrVal), u"a\0b"s);
    EXPECT_EQ(VariantCopy(&dst, &dst), S_OK) << "copy onto itself changes nothing";
    EXPECT_EQ(core::BstrToU16(dst.bstrVal), u"a\0b"s);
    VariantClear(&dst);
}

TEST(Variant, InterfacesAreAddRefedAndReleased) {
    for (VARTYPE vt : {VARTYPE(VT_UNKNOWN), VARTYPE(VT_DISPATCH)}) {
        SCOPED_TRACE(vt);
        bool destroyed = false;
        IDispatch* obj = core::MakeCom<CCounted>(&destroyed).Detach();
        VARIANT a = Make(vt);
        if (vt == VT_UNKNOWN)
            a.punkVal = obj;
        else
            a.pdispVal = obj;
        VARIANT b;
        VariantInit(&b);
        ASSERT_EQ(VariantCopy(&b, &a), S_OK);
        EXPECT_EQ(RefCount(obj), 2u);
        VARIANT c = Text(u"overwritten");
        ASSERT_EQ(VariantCopy(&c, &b), S_OK) << "dest is cleared, its string freed";
        EXPECT_EQ(RefCount(obj), 3u);
        EXPECT_EQ(VariantClear(&b), S_OK);
        EXPECT_EQ(VariantClear(&c), S_OK);
        EXPECT_EQ(RefCount(obj), 1u);
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(VariantClear(&a), S_OK); // the last reference
        EXPECT_TRUE(destroyed);
    }
}

TEST(Variant, ArraysAreCopiedDeepAndDestroyedOnClear) {
    bool destroyed = false;
    ComPtr<IDispatch> obj = core::MakeCom<CCounted>(&destroyed);
    VARIANT a = Make(VT_ARRAY | VT_UNKNOWN);
    a.parray = SafeArrayCreateVector(VT_UNKNOWN, 0, 2);
    LONG i = 1;
    ASSERT_EQ(SafeArrayPutElement(a.parray, &i, obj.Get()), S_OK);
    VARIANT b;
    VariantInit(&b);
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    EXPECT_NE(b.parray, a.parray);
    EXPECT_EQ(RefCount(obj), 3u);

    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(b.parray, &data), S_OK);
    EXPECT_EQ(VariantClear(&b), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(b.vt, VT_ARRAY | VT_UNKNOWN) << "a refused clear leaves the variant as it was";
    SafeArrayUnaccessData(b.parray);
    EXPECT_EQ(VariantClear(&b), S_OK);
    EXPECT_EQ(VariantClear(&a), S_OK);
    EXPECT_EQ(RefCount(obj), 1u);
}

TEST(Variant, BadTypesAreRefused) {
    VARIANT v = Make(0x7F);
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    VARIANT d;
    VariantInit(&d);
    EXPECT_EQ(VariantCopy(&d, &v), DISP_E_BADVARTYPE);
    VARIANT bare = Make(VT_VARIANT);
    EXPECT_EQ(VariantClear(&bare), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, ChangeTypeBetweenNumbersBooleansAndText) {
    struct Case {
        const char* name;
        VARIANT (*src)();
        VARTYPE to;
        USHORT flags;
        HRESULT hr;
        std::string expected;
    };
    const Case cases[] = {
        {"int to text", [] { return I4(-42); }, VT_BSTR, 0, S_OK, "bstr:-42"},
        {"double to text", [] { return R8(1.5); }, VT_BSTR, 0, S_OK, "bstr:1.5"},
        {"float to text is shortest", [] { return R4(0.1f); }, VT_BSTR, 0, S_OK, "bstr:0.1"},
        {"i8 max to text", [] { return I8(std::numeric_limits<LONGLONG>::max()); }, VT_BSTR, 0, S_OK,
         "bstr:9223372036854775807"},
        {"ui4 to text", [] { return UI4(4000000000u); }, VT_BSTR, 0, S_OK, "bstr:4000000000"},
        {"text to int trims blanks", [] { return Text(u" 12 "); }, VT_I4, 0, S_OK, "i4:12"},
        {"text with plus", [] { return Text(u"+7"); }, VT_I4, 0, S_OK, "i4:7"},
        {"text 1.5 rounds to 2", [] { return Text(u"1.5"); }, VT_I4, 0, S_OK, "i4:2"},
        {"text 2.5 rounds to even", [] { return Text(u"2.5"); }, VT_I4, 0, S_OK, "i4:2"},
        {"text -2.5 rounds to even", [] { return Text(u"-2.5"); }, VT_I4, 0, S_OK, "i4:-2"},
        {"text exponent", [] { return Text(u"2.5e1"); }, VT_R8, 0, S_OK, "r8:25.000000"},
        {"text i8 max", [] { return Text(u"9223372036854775807"); }, VT_I8, 0, S_OK,
         "i8:9223372036854775807"},
        {"text i8 overflow", [] { return Text(u"9223372036854775808"); }, VT_I8, 0, DISP_E_OVERFLOW, ""},
        {"text i2 overflow", [] { return Text(u"40000"); }, VT_I2, 0, DISP_E_OVERFLOW, ""},
        {"text decimal comma", [] { return Text(u"1,5"); }, VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
        {"text not a number", [] { return Text(u"abc"); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {"text empty", [] { return Text(u""); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {"text double sign", [] { return Text(u"+-7"); }, VT_I4, 0, DISP_E_TYPEMISMATCH, ""},
        {"text infinity", [] { return Text(u"inf"); }, VT_R8, 0, DISP_E_TYPEMISMATCH, ""},
        {"text huge", [] { return Text(u"1e999"); }, VT_R8, 0, DISP_E_OVERFLOW, ""},
        {"negative to unsigned", [] { return I4(-1); }, VT_UI4, 0, DISP_E_OVERFLOW, ""},
        {"300 to byte", [] { return I4(300); }, VT_UI1, 0, DISP_E_OVERFLOW, ""},
        {"255 to byte", [] { return I4(255); }, VT_UI1, 0, S_OK, "ui1:255"},
        {"double to float overflow", [] { return R8(1e300); }, VT_R4, 0, DISP_E_OVERFLOW, ""},
        {"double to int overflow", [] { return R8(3e9); }, VT_I4, 0, DISP_E_OVERFLOW, ""},
        {"ui4 to i8", [] { return UI4(4000000000u); }, VT_I8, 0, S_OK, "i8:4000000000"},
        {"true to int", [] { return Bool(true); }, VT_I4, 0, S_OK, "i4:-1"},
        {"true to byte", [] { return Bool(true); }, VT_UI1, 0, S_OK, "ui1:255"},
        {"true to text", [] { return Bool(true); }, VT_BSTR, 0, S_OK, "bstr:-1"},
        {"true to alpha text", [] { return Bool(true); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "bstr:True"},
        {"false to alpha text", [] { return Bool(false); }, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "bstr:False"},
        {"text true to bool", [] { return Text(u"TRUE"); }, VT_BOOL, 0, S_OK, "bool:-1"},
        {"text 0 to bool", [] { return Text(u"0"); }, VT_BOOL, 0, S_OK, "bool:0"},
        {"text 2 to bool", [] { return Text(u"2"); }, VT_BOOL, 0, S_OK, "bool:-1"},
        {"zero to bool", [] { return I4(0); }, VT_BOOL, 0, S_OK, "bool:0"},
        {"half to bool", [] { return R8(0.5); }, VT_BOOL, 0, S_OK, "bool:-1"},
        {"empty to int", [] { return Make(VT_EMPTY); }, VT_I4, 0, S_OK, "i4:0"},
        {"empty to text", [] { return Make(VT_EMPTY); }, VT_BSTR, 0, S_OK, "bstr:"},
        {"int to empty", [] { return I4(3); }, VT_EMPTY, 0, S_OK, "empty"},
        {"same type copies", [] { return Text(u"x"); }, VT_BSTR, 0, S_OK, "bstr:x"},
        {"int to interface", [] { return I4(3); }, VT_UNKNOWN, 0, DISP_E_TYPEMISMATCH, ""},
        {"int to bad type", [] { return I4(3); }, 0x7F, 0, DISP_E_BADVARTYPE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VARIANT src = c.src();
        VARIANT dst = Text(u"previous");
        HRESULT hr = VariantChangeType(&dst, &src, c.flags, c.to);
        EXPECT_EQ(hr, c.hr) << core::DescribeHResult(hr);
        if (SUCCEEDED(c.hr))
            EXPECT_EQ(Show(dst), c.expected);
        else
            EXPECT_EQ(Show(dst), "bstr:previous") << "a failed change leaves dest alone";
        VariantClear(&src);
        VariantClear(&dst);
    }
}

TEST(Variant, ChangeTypeInPlaceAndUnderAnotherLocale) {
    VARIANT v = Text(u"5");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(Show(v), "i4:5");

    // A decimal-comma locale must not change how numbers are read or written.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    VARIANT d = R8(0.25);
    ASSERT_EQ(VariantChangeType(&d, &d, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Show(d), "bstr:0.25");
    ASSERT_EQ(VariantChangeType(&d, &d, 0, VT_R8), S_OK);
    EXPECT_EQ(d.dblVal, 0.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the C locale only";
}

TEST(Variant, OwningHolderCopiesAndClears) {
    bool destroyed = false;
    {
        ComPtr<IDispatch> obj = core::MakeCom<CCounted>(&destroyed);
        VARIANT raw = Make(VT_UNKNOWN);
        raw.punkVal = obj.Get();
        core::Variant a(raw); // copies: AddRef
        core::Variant b = a;
        EXPECT_EQ(RefCount(obj), 3u);
        b = core::Variant(LONG(4));
        EXPECT_EQ(RefCount(obj), 2u);
        EXPECT_EQ(b.lVal, 4);
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
