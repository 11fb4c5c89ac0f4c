// One-dimensional SAFEARRAYs: element types, bounds, the lock count against destroy and redim,
// and the copy and release semantics of string, interface and variant elements.
#include "Counted.h"
#include "core/Automation.h"

#include <gtest/gtest.h>

namespace {

using testobj::CCounted;
using testobj::RefCount;

TEST(SafeArray, CreatesEachElementType) {
    struct Case {
        VARTYPE vt;
        UINT size;
        USHORT feature;
    };
    const Case cases[] = {
        {VT_UI1, 1, 0},
        {VT_I2, 2, 0},
        {VT_I4, 4, 0},
        {VT_UI4, 4, 0},
        {VT_I8, 8, 0},
        {VT_R4, 4, 0},
        {VT_R8, 8, 0},
        {VT_BOOL, 2, 0},
        {VT_BSTR, sizeof(BSTR), FADF_BSTR},
        {VT_VARIANT, sizeof(VARIANT), FADF_VARIANT},
        {VT_UNKNOWN, sizeof(void*), FADF_UNKNOWN},
        {VT_DISPATCH, sizeof(void*), FADF_DISPATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vt);
        SAFEARRAY* psa = SafeArrayCreateVector(c.vt, 0, 3);
        ASSERT_NE(psa, nullptr);
        EXPECT_EQ(SafeArrayGetDim(psa), 1u);
        EXPECT_EQ(SafeArrayGetElemsize(psa), c.size);
        VARTYPE vt = VT_EMPTY;
        EXPECT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
        EXPECT_EQ(vt, c.vt);
        EXPECT_EQ(psa->fFeatures & (FADF_BSTR | FADF_VARIANT | FADF_UNKNOWN | FADF_DISPATCH), c.feature);
        void* data = nullptr;
        ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
        const BYTE* bytes = static_cast<const BYTE*>(data);
        for (UINT i = 0; i < 3 * c.size; ++i)
            EXPECT_EQ(bytes[i], 0) << "elements start zeroed";
        EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    }
}

TEST(SafeArray, RefusesWhatItCannotHold) {
    SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 2, two), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, two), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 1, nullptr), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 1), nullptr);
}

TEST(SafeArray, BoundsAndIndexErrors) {
    struct Case {
        LONG lower;
        ULONG count;
        LONG upper;
    };
    const Case cases[] = {{0, 4, 3}, {-3, 5, 1}, {10, 1, 10}, {0, 0, -1}, {7, 0, 6}};
    for (const Case& c : cases) {
        SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, c.lower, c.count);
        ASSERT_NE(psa, nullptr);
        LONG lo = 99, hi = 99;
        EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lo), S_OK);
        EXPECT_EQ(SafeArrayGetUBound(psa, 1, &hi), S_OK);
        EXPECT_EQ(lo, c.lower);
        EXPECT_EQ(hi, c.upper);
        EXPECT_EQ(SafeArrayGetLBound(psa, 0, &lo), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayGetUBound(psa, 2, &hi), DISP_E_BADINDEX);
        LONG value = 5;
        for (LONG index : {c.lower - 1, c.lower + LONG(c.count)}) {
            EXPECT_EQ(SafeArrayPutElement(psa, &index, &value), DISP_E_BADINDEX) << index;
            EXPECT_EQ(SafeArrayGetElement(psa, &index, &value), DISP_E_BADINDEX) << index;
        }
        if (c.count) {
            LONG last = c.upper;
            value = 77;
            EXPECT_EQ(SafeArrayPutElement(psa, &last, &value), S_OK);
            LONG got = 0;
            EXPECT_EQ(SafeArrayGetElement(psa, &last, &got), S_OK);
            EXPECT_EQ(got, 77);
        }
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    }
}

TEST(SafeArray, LockCountGuardsDestroyAndRedim) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_R4, 0, 4);
    ASSERT_NE(psa, nullptr);
    EXPECT_EQ(SafeArrayUnlock(psa), E_UNEXPECTED) << "not locked";
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, &a), S_OK);
    ASSERT_EQ(SafeArrayAccessData(psa, &b), S_OK);
    EXPECT_EQ(a, b);
    EXPECT_EQ(psa->cLocks, 2u);
    SAFEARRAYBOUND bigger{8, 0};
    EXPECT_EQ(SafeArrayRedim(psa, &bigger), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED) << "still locked once";
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(psa), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
    EXPECT_EQ(SafeArrayAccessData(nullptr, &a), E_INVALIDARG);
}

TEST(SafeArray, StringElementsAreCopiedInAndOut) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 1, 2);
    BSTR mine = SysAllocString(u"track");
    LONG i = 1;
    ASSERT_EQ(SafeArrayPutElement(psa, &i, mine), S_OK);
    ASSERT_EQ(SafeArrayPutElement(psa, &i, mine), S_OK) << "replacing frees the old copy";
    SysFreeString(mine); // the array holds its own copy
    BSTR got = nullptr;
    ASSERT_EQ(SafeArrayGetElement(psa, &i, &got), S_OK);
    EXPECT_EQ(core::BstrToU16(got), u"track");
    SysFreeString(got);

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
    BSTR* src = nullptr;
    BSTR* dst = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&src)), S_OK);
    ASSERT_EQ(SafeArrayAccessData(copy, reinterpret_cast<void**>(&dst)), S_OK);
    EXPECT_NE(src[0], dst[0]) << "deep copy";
    EXPECT_EQ(core::BstrToU16(dst[0]), u"track");
    EXPECT_EQ(dst[1], nullptr);
    SafeArrayUnaccessData(psa);
    SafeArrayUnaccessData(copy);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    EXPECT_EQ(core::BstrToU16(dst[0]), u"track") << "the copy outlives the original";
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

    SAFEARRAY* none = psa;
    EXPECT_EQ(SafeArrayCopy(nullptr, &none), S_OK);
    EXPECT_EQ(none, nullptr);
}

TEST(SafeArray, InterfaceElementsHoldReferences) {
    for (VARTYPE vt : {VARTYPE(VT_UNKNOWN), VARTYPE(VT_DISPATCH)}) {
        SCOPED_TRACE(vt);
        bool destroyed = false;
        ComPtr<IDispatch> obj = core::MakeCom<CCounted>(&destroyed);
        SAFEARRAY* psa = SafeArrayCreateVector(vt, 0, 3);
        LONG i = 0;
        ASSERT_EQ(SafeArrayPutElement(psa, &i, obj.Get()), S_OK);
        i = 2;
        ASSERT_EQ(SafeArrayPutElement(psa, &i, obj.Get()), S_OK);
        EXPECT_EQ(RefCount(obj), 3u);
        IUnknown* got = nullptr;
        ASSERT_EQ(SafeArrayGetElement(psa, &i, &got), S_OK);
        EXPECT_EQ(RefCount(obj), 4u);
        got->Release();
        SAFEARRAY* copy = nullptr;
        ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
        EXPECT_EQ(RefCount(obj), 5u);
        SAFEARRAYBOUND shorter{1, 0};
        ASSERT_EQ(SafeArrayRedim(copy, &shorter), S_OK);
        EXPECT_EQ(RefCount(obj), 4u) << "redim releases the cut elements";
        ASSERT_EQ(SafeArrayPutElement(psa, &i, nullptr), S_OK);
        EXPECT_EQ(RefCount(obj), 3u) << "putting null releases the old element";
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
        EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
        EXPECT_EQ(RefCount(obj), 1u);
        obj = nullptr;
        EXPECT_TRUE(destroyed);
    }
}

TEST(SafeArray, VariantElementsAreDeepCopiedAndCleared) {
    bool destroyed = false;
    ComPtr<IDispatch> obj = core::MakeCom<CCounted>(&destroyed);
    SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    core::Variant text(std::u16string_view(u"gain"));
    VARIANT unk;
    VariantInit(&unk);
    unk.vt = VT_UNKNOWN;
    unk.punkVal = obj.Get();
    LONG i = 0;
    ASSERT_EQ(SafeArrayPutElement(psa, &i, &text), S_OK);
    i = 1;
    ASSERT_EQ(SafeArrayPutElement(psa, &i, &unk), S_OK);
    EXPECT_EQ(RefCount(obj), 2u);
    VARIANT got;
    ASSERT_EQ(SafeArrayGetElement(psa, &i, &got), S_OK);
    EXPECT_EQ(got.vt, VT_UNKNOWN);
    EXPECT_EQ(RefCount(obj), 3u);
    VariantClear(&got);
    i = 0;
    ASSERT_EQ(SafeArrayGetElement(psa, &i, &got), S_OK);
    EXPECT_EQ(got.vt, VT_BSTR);
    EXPECT_NE(got.bstrVal, text.bstrVal);
    EXPECT_EQ(core::BstrToU16(got.bstrVal), u"gain");
    VariantClear(&got);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    EXPECT_EQ(RefCount(obj), 1u);
}

TEST(SafeArray, RedimKeepsValuesAndZeroesNewElements) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 0, 2);
    for (LONG i = 0; i < 2; ++i) {
        LONG v = 10 + i;
        SafeArrayPutElement(psa, &i, &v);
    }
    SAFEARRAYBOUND grown{5, -1};
    ASSERT_EQ(SafeArrayRedim(psa, &grown), S_OK);
    LONG lo = 0, hi = 0;
    SafeArrayGetLBound(psa, 1, &lo);
    SafeArrayGetUBound(psa, 1, &hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 3);
    const LONG expected[] = {10, 11, 0, 0, 0};
    for (LONG k = 0; k < 5; ++k) {
        LONG index = k - 1, v = -1;
        ASSERT_EQ(SafeArrayGetElement(psa, &index, &v), S_OK);
        EXPECT_EQ(v, expected[k]) << k;
    }
    SAFEARRAYBOUND empty{0, 0};
    EXPECT_EQ(SafeArrayRedim(psa, &empty), S_OK);
    EXPECT_EQ(SafeArrayRedim(psa, nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

} // namespace
