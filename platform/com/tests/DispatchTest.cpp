// The table-driven IDispatch helper: names to identifiers, calls by identifier, unknown members.
#include "com/DispatchImpl.h"

#include "core/ComObject.h"

#include <gtest/gtest.h>

namespace {

struct ICounter : IDispatch {
    static constexpr IID kIID = MakeGuid("0F3B9A10-6E0B-4F5A-8C3D-7A1E2B3C4D5E");
    STDMETHOD(get_Count)(LONG* count) PURE;
};

class CCounter : public core::ComObject<com::DispatchImpl<CCounter, ICounter>> {
public:
    static std::span<const com::DispatchEntry<CCounter>> DispatchTable() {
        static const com::DispatchEntry<CCounter> kTable[] = {
            {u"Count", 1, &CCounter::OnCount},
            {u"Add", 2, &CCounter::OnAdd},
        };
        return kTable;
    }
    STDMETHODIMP get_Count(LONG* count) override {
        *count = count_;
        return S_OK;
    }
    HRESULT OnCount(WORD flags, DISPPARAMS&, VARIANT* result) {
        if (!(flags & DISPATCH_PROPERTYGET) || !result)
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_I4;
        result->lVal = count_;
        return S_OK;
    }
    // Add(a, b): count += a - b (argument order matters).
    HRESULT OnAdd(WORD, DISPPARAMS& params, VARIANT*) {
        VARIANT* a = com::DispatchArg(params, 0);
        VARIANT* b = com::DispatchArg(params, 1);
        if (!a || !b)
            return DISP_E_BADPARAMCOUNT;
        if (a->vt != VT_I4 || b->vt != VT_I4)
            return DISP_E_TYPEMISMATCH;
        count_ += a->lVal - b->lVal;
        return S_OK;
    }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override { return QueryDispatch(riid, ppv); }

private:
    LONG count_ = 0;
};

TEST(DispatchImpl, NamesMapToIdentifiersCaseInsensitively) {
    auto counter = core::MakeCom<CCounter>();
    ComPtr<IDispatch> disp;
    ASSERT_EQ(counter.As(disp), S_OK);
    struct Case {
        const char16_t* name;
        HRESULT hr;
        DISPID id;
    };
    for (const Case& c : {Case{u"Count", S_OK, 1}, Case{u"ADD", S_OK, 2}, Case{u"add", S_OK, 2},
                          Case{u"Ad", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
                          Case{u"Missing", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN}}) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        DISPID id = 99;
        EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), c.hr);
        EXPECT_EQ(id, c.id);
    }
    UINT n = 5;
    EXPECT_EQ(disp->GetTypeInfoCount(&n), S_OK);
    EXPECT_EQ(n, 0u);
}

TEST(DispatchImpl, InvokeCallsTheHandlerWithArgumentsInCallOrder) {
    auto counter = core::MakeCom<CCounter>();
    VARIANT args[2];
    args[0].vt = VT_I4; // the last argument (b)
    args[0].lVal = 3;
    args[1].vt = VT_I4; // the first argument (a)
    args[1].lVal = 10;
    DISPPARAMS params{args, nullptr, 2, 0};
    EXPECT_EQ(counter->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    VARIANT result;
    EXPECT_EQ(counter->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 7);

    DISPPARAMS one{args, nullptr, 1, 0};
    EXPECT_EQ(counter->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(counter->Invoke(42, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(counter->Invoke(1, IID_IUnknown, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

} // namespace
