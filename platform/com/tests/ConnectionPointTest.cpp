// Connection points: subscription cookies, firing on a snapshot, enumeration, lookup by interface.
#include "com/ConnectionPoint.h"

#include <gtest/gtest.h>

namespace {

struct ITicks : IUnknown {
    static constexpr IID kIID = MakeGuid("6C1D2E3F-4A5B-4C6D-8E7F-901A2B3C4D5E");
    STDMETHOD(OnTick)(LONG n) PURE;
};

struct IOther : IUnknown {
    static constexpr IID kIID = MakeGuid("6C1D2E3F-4A5B-4C6D-8E7F-901A2B3C4D5F");
};

class CSink : public core::ComObject<ITicks> {
public:
    STDMETHODIMP OnTick(LONG n) override {
        total += n;
        return S_OK;
    }
    LONG total = 0;
};

class CSource : public core::ComObject<IConnectionPointContainer> {
public:
    CSource() { ticks_ = points_.Add(ITicks::kIID); }
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override {
        return points_.EnumConnectionPoints(out);
    }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
        return points_.FindConnectionPoint(iid, out);
    }
    void Fire(LONG n) {
        for (auto& s : ticks_->Sinks())
            static_cast<ITicks*>(s.Get())->OnTick(n);
    }

private:
    com::ConnectionPointList points_{this};
    com::CConnectionPoint* ticks_ = nullptr;
};

TEST(ConnectionPoints, AdviseFireUnadvise) {
    auto source = core::MakeCom<CSource>();
    ComPtr<IConnectionPoint> cp;
    ASSERT_EQ(source->FindConnectionPoint(ITicks::kIID, &cp), S_OK);
    EXPECT_EQ(source->FindConnectionPoint(IOther::kIID, &cp), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(source->FindConnectionPoint(ITicks::kIID, &cp), S_OK);

    auto a = core::MakeCom<CSink>();
    auto b = core::MakeCom<CSink>();
    DWORD ca = 0, cb = 0;
    ASSERT_EQ(cp->Advise(a.Get(), &ca), S_OK);
    ASSERT_EQ(cp->Advise(b.Get(), &cb), S_OK);
    EXPECT_NE(ca, 0u);
    EXPECT_NE(ca, cb);
    source->Fire(5);
    EXPECT_EQ(a->total, 5);
    EXPECT_EQ(b->total, 5);

    ComPtr<IEnumConnections> e;
    ASSERT_EQ(cp->EnumConnections(&e), S_OK);
    CONNECTDATA data[3];
    ULONG fetched = 0;
    EXPECT_EQ(e->Next(3, data, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].dwCookie, ca);
    EXPECT_EQ(data[1].dwCookie, cb);
    data[0].pUnk->Release();
    data[1].pUnk->Release();

    EXPECT_EQ(cp->Unadvise(ca), S_OK);
    EXPECT_EQ(cp->Unadvise(ca), CONNECT_E_NOCONNECTION);
    source->Fire(1);
    EXPECT_EQ(a->total, 5);
    EXPECT_EQ(b->total, 6);

    ComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(cp->GetConnectionPointContainer(&back), S_OK);
    EXPECT_EQ(back.Get(), static_cast<IConnectionPointContainer*>(source.Get()));
    IID iid{};
    EXPECT_EQ(cp->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, ITicks::kIID);
}

TEST(ConnectionPoints, SinkWithoutTheEventInterfaceIsRefused) {
    auto source = core::MakeCom<CSource>();
    ComPtr<IConnectionPoint> cp;
    ASSERT_EQ(source->FindConnectionPoint(ITicks::kIID, &cp), S_OK);
    class CNotASink : public core::ComObject<IOther> {};
    auto other = core::MakeCom<CNotASink>();
    DWORD cookie = 7;
    EXPECT_EQ(cp->Advise(other.Get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);

    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(source->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* p = nullptr;
    EXPECT_EQ(points->Next(1, &p, nullptr), S_OK);
    ASSERT_NE(p, nullptr);
    p->Release();
    EXPECT_EQ(points->Next(1, &p, nullptr), S_FALSE);
}

} // namespace
