// Reference counting and QueryInterface of the COM object base.
#include "core/ComObject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct IFirst : IUnknown {
    static constexpr IID kIID = MakeGuid("11111111-2222-3333-4444-555555555555");
    STDMETHOD_(int, First)() PURE;
};
struct ISecond : IUnknown {
    static constexpr IID kIID = MakeGuid("11111111-2222-3333-4444-666666666666");
    STDMETHOD_(int, Second)() PURE;
};

class CBoth : public core::ComObject<IFirst, ISecond> {
public:
    explicit CBoth(bool* destroyed) : destroyed_(destroyed) {}
    ~CBoth() override { *destroyed_ = true; }
    STDMETHODIMP_(int) First() override { return 1; }
    STDMETHODIMP_(int) Second() override { return 2; }

private:
    bool* destroyed_;
};

TEST(ComObject, QueryInterfaceKeepsIdentityAndCounts) {
    bool destroyed = false;
    {
        ComPtr<IFirst> first = core::MakeCom<CBoth>(&destroyed);
        ComPtr<ISecond> second = first.As<ISecond>();
        ASSERT_TRUE(second);
        EXPECT_EQ(second->Second(), 2);
        ComPtr<IUnknown> u1 = first.As<IUnknown>();
        ComPtr<IUnknown> u2 = second.As<IUnknown>();
        EXPECT_EQ(u1.Get(), u2.Get());
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(first->QueryInterface(MakeGuid("99999999-2222-3333-4444-555555555555"), &p), E_NOINTERFACE);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(first->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    }
    EXPECT_TRUE(destroyed);
}

TEST(ComObject, ConcurrentAddRefReleaseDestroysOnce) {
    bool destroyed = false;
    ComPtr<IFirst> obj = core::MakeCom<CBoth>(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                ComPtr<IFirst> copy = obj;
                (void)copy;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(destroyed);
    obj.Reset();
    EXPECT_TRUE(destroyed);
}

} // namespace
