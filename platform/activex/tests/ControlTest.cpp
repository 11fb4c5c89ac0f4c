// The control base through IDispatch: names, coercion of arguments, put conventions, stock
// properties with the container's edit requests, events in connection order, class information.
#include "TestControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using axtest::CTestControl;

HRESULT Put(IDispatch* d, DISPID id, VARIANT v, WORD flags = DISPATCH_PROPERTYPUT) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    return d->Invoke(id, IID_NULL, 0, flags, &p, nullptr, nullptr, nullptr);
}

core::Variant Get(IDispatch* d, DISPID id) {
    core::Variant r;
    EXPECT_EQ(d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &r, nullptr, nullptr), S_OK);
    return r;
}

TEST(AxControl, NamesAndUnknownMembers) {
    auto c = core::MakeCom<CTestControl>();
    const char16_t* names[] = {u"value", u"NAME", u"Nope"};
    const DISPID ids[] = {1, 2, DISPID_UNKNOWN};
    for (int i = 0; i < 3; ++i) {
        DISPID id = 0;
        LPOLESTR n = const_cast<LPOLESTR>(names[i]);
        EXPECT_EQ(c->GetIDsOfNames(IID_NULL, &n, 1, 0, &id), i < 2 ? S_OK : DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, ids[i]);
    }
    core::Variant r;
    EXPECT_EQ(c->Invoke(77, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    DISPPARAMS none;
    EXPECT_EQ(c->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
}

TEST(AxControl, ArgumentsAreCoercedToTheMemberType) {
    struct Case {
        DISPID id;
        core::Variant in;
        HRESULT hr;
        VARTYPE outType;
        long long out;
    };
    std::vector<Case> cases;
    cases.push_back({1, core::Variant(std::u16string_view(u"42")), S_OK, VT_I4, 42});
    cases.push_back({1, core::Variant(3.0), S_OK, VT_I4, 3});
    cases.push_back({3, core::Variant(LONG(5)), S_OK, VT_BOOL, VARIANT_TRUE});
    cases.push_back({3, core::Variant(LONG(0)), S_OK, VT_BOOL, VARIANT_FALSE});
    cases.push_back({4, core::Variant(LONG(-7)), S_OK, VT_I2, -7});
    cases.push_back({4, core::Variant(LONG(70000)), DISP_E_OVERFLOW, VT_I2, -2});
    cases.push_back({1, core::Variant(std::u16string_view(u"x")), DISP_E_TYPEMISMATCH, VT_I4, 7});
    for (const auto& k : cases) {
        auto c = core::MakeCom<CTestControl>();
        EXPECT_EQ(Put(c.Get(), k.id, k.in), k.hr) << k.id;
        core::Variant r = Get(c.Get(), k.id);
        EXPECT_EQ(r.vt, k.outType);
        long long got = r.vt == VT_BOOL ? r.boolVal : (r.vt == VT_I2 ? r.iVal : r.lVal);
        EXPECT_EQ(got, k.out) << k.id;
    }
    // A method with two arguments in call order.
    auto c = core::MakeCom<CTestControl>();
    VARIANT args[2];
    args[0].vt = VT_I4, args[0].lVal = 5;  // b (last argument first)
    args[1].vt = VT_I2, args[1].iVal = 40; // a
    DISPPARAMS p{args, nullptr, 2, 0};
    core::Variant r;
    ASSERT_EQ(c->Invoke(9, IID_NULL, 0, DISPATCH_METHOD, &p, &r, nullptr, nullptr), S_OK);
    EXPECT_EQ(r.lVal, 45);
}

TEST(AxControl, PutStoresAndRedrawsWithoutDirtOrNotification) {
    auto c = core::MakeCom<CTestControl>();
    EXPECT_EQ(Put(c.Get(), 2, core::Variant(std::u16string_view(u"día"))), S_OK);
    EXPECT_EQ(c->m_strName, "día");
    EXPECT_EQ(c->ViewChangesWithoutSite(), 1);
    EXPECT_EQ(c->IsDirty(), S_FALSE);
}

class CNotifySink : public core::ComObject<IPropertyNotifySink> {
public:
    bool allow = true;
    std::vector<std::pair<char, DISPID>> calls;
    STDMETHODIMP OnChanged(DISPID id) override {
        calls.push_back({'c', id});
        return S_OK;
    }
    STDMETHODIMP OnRequestEdit(DISPID id) override {
        calls.push_back({'r', id});
        return allow ? S_OK : S_FALSE;
    }
};

DWORD Connect(CTestControl* c, REFIID iid, IUnknown* sink) {
    ComPtr<IConnectionPoint> cp;
    EXPECT_EQ(c->FindConnectionPoint(iid, cp.GetAddressOf()), S_OK);
    DWORD cookie = 0;
    EXPECT_EQ(cp->Advise(sink, &cookie), S_OK);
    return cookie;
}

TEST(AxControl, StockPutAsksTheContainer) {
    struct Case {
        bool allow, frozen;
        HRESULT hr;
        COLORREF stored;
        bool dirty;
        std::vector<std::pair<char, DISPID>> calls;
    } cases[] = {
        {true, false, S_OK, 0x123456, true, {{'r', -501}, {'c', -501}}},
        {false, false, S_FALSE, 0x00102030, false, {{'r', -501}}},
        {false, true, S_OK, 0x123456, true, {}},
    };
    for (const auto& k : cases) {
        auto c = core::MakeCom<CTestControl>();
        auto sink = core::MakeCom<CNotifySink>();
        sink->allow = k.allow;
        Connect(c.Get(), uuidof<IPropertyNotifySink>(), sink.Get());
        c->FreezeEvents(k.frozen);
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = 0x123456;
        EXPECT_EQ(Put(c.Get(), ax::DISPID_BACKCOLOR, v), k.hr);
        EXPECT_EQ(c->m_clrBack, k.stored);
        EXPECT_EQ(c->IsDirty(), k.dirty ? S_OK : S_FALSE);
        EXPECT_EQ(sink->calls, k.calls);
    }
}

class CEventSink : public core::ComObject<IDispatch> {
public:
    CEventSink(std::vector<std::string>& log, std::string name, HRESULT result)
        : log_(log), name_(std::move(name)), result_(result) {}
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
        std::string entry = name_ + ":" + std::to_string(id) + ":" + std::to_string(flags);
        for (UINT i = 0; p && i < p->cArgs; ++i)
            entry += ":" + std::to_string(p->rgvarg[i].lVal);
        log_.push_back(entry);
        return result_;
    }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override {
        if (riid != axtest::DIID_TestEvents)
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    HRESULT result_;
};

TEST(AxControl, EventsReachEverySinkInConnectionOrder) {
    auto c = core::MakeCom<CTestControl>();
    std::vector<std::string> log;
    auto a = core::MakeCom<CEventSink>(log, "a", S_OK);
    auto b = core::MakeCom<CEventSink>(log, "b", E_FAIL);
    auto d = core::MakeCom<CEventSink>(log, "d", E_ACCESSDENIED);
    auto e = core::MakeCom<CEventSink>(log, "e", S_OK);
    for (IUnknown* s : {static_cast<IUnknown*>(a.Get()), static_cast<IUnknown*>(b.Get()),
                        static_cast<IUnknown*>(d.Get()), static_cast<IUnknown*>(e.Get())})
        Connect(c.Get(), axtest::DIID_TestEvents, s);
    EXPECT_EQ(c->Fire(1, {core::Variant(LONG(17))}), E_ACCESSDENIED);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1:1:17", "b:1:1:17", "d:1:1:17", "e:1:1:17"}));
    EXPECT_EQ(c->Fire(2), E_ACCESSDENIED);
}

TEST(AxControl, ClassInformation) {
    auto c = core::MakeCom<CTestControl>();
    EXPECT_EQ(c->InterfaceSupportsErrorInfo(axtest::IID_ITestControl), S_OK);
    EXPECT_EQ(c->InterfaceSupportsErrorInfo(uuidof<IDispatch>()), S_FALSE);
    GUID g{};
    EXPECT_EQ(c->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &g), S_OK);
    EXPECT_EQ(g, axtest::DIID_TestEvents);
    CAUUID pages{};
    ASSERT_EQ(c->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 2u);
    EXPECT_EQ(pages.pElems[0], ax::CLSID_StockColorPage);
    EXPECT_EQ(pages.pElems[1], ax::CLSID_StockPicturePage);
    CoTaskMemFree(pages.pElems);
    ComPtr<IDispatch> dual;
    EXPECT_EQ(c->QueryInterface(axtest::IID_ITestControl, dual.GetVoidAddress()), S_OK);
    ComPtr<IPersist> persist;
    EXPECT_EQ(c->QueryInterface(uuidof<IPersist>(), persist.GetVoidAddress()), S_OK);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, axtest::CLSID_TestControl);
}

} // namespace
