// SAFEARRAY holder: ownership on create, attach, detach and destroy; borrowed arrays stay alive;
// resize keeps the element type; lock failures are exceptions.
#include "Ravelin/SafeArrayHolder.h"

#include <gtest/gtest.h>

namespace {

// A borrowed array is alive when it can still be locked and read.
bool Alive(SAFEARRAY* psa) {
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(psa, &data)))
        return false;
    SafeArrayUnaccessData(psa);
    return data != nullptr;
}

TEST(SafeArrayHolder, CreateHoldsAnOwnedVector) {
    struct Case {
        VARTYPE vt;
        ULONG count;
    };
    const Case cases[] = {{VT_R4, 4096}, {VT_I2, 1}, {VT_UI1, 0}, {VT_BSTR, 3}};
    for (const Case& c : cases) {
        CSafeArrayHolder h;
        EXPECT_TRUE(h.IsEmpty());
        ASSERT_TRUE(h.Create(c.vt, c.count));
        EXPECT_FALSE(h.IsEmpty());
        EXPECT_EQ(h.GetCount(), c.count);
        EXPECT_EQ(h.GetVartype(), c.vt);
        SAFEARRAY* psa = h.Detach();
        LONG lower = -1;
        SafeArrayGetLBound(psa, 1, &lower);
        EXPECT_EQ(lower, 0);
        EXPECT_TRUE(h.IsEmpty());
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK) << "detached: the caller owns it";
    }
}

TEST(SafeArrayHolder, CreateRefusals) {
    CSafeArrayHolder h;
    EXPECT_FALSE(h.Create(VT_EMPTY, 4)) << "no such element type";
    EXPECT_TRUE(h.IsEmpty());
    ASSERT_TRUE(h.Create(VT_R4, 2));
    float* data = static_cast<float*>(h.AccessData());
    data[1] = 0.5f;
    h.UnaccessData();
    EXPECT_FALSE(h.Create(VT_I4, 9)) << "already holds an array";
    EXPECT_EQ(h.GetVartype(), VT_R4);
    EXPECT_EQ(h.GetCount(), 2u);
    data = static_cast<float*>(h.AccessData());
    EXPECT_EQ(data[1], 0.5f);
    h.UnaccessData();
}

TEST(SafeArrayHolder, BorrowedArrayOutlivesTheHolder) {
    SAFEARRAY* arg = SafeArrayCreateVector(VT_R4, 0, 8);
    {
        CSafeArrayHolder h(arg);
        EXPECT_EQ(h.GetCount(), 8u);
        EXPECT_FALSE(h.Create(VT_R4, 1));
    }
    EXPECT_TRUE(Alive(arg));
    {
        CSafeArrayHolder h(arg);
        h.Destroy();
        EXPECT_TRUE(h.IsEmpty());
    }
    EXPECT_TRUE(Alive(arg));
    {
        CSafeArrayHolder h(arg);
        ASSERT_TRUE(h.Resize(3)); // a new owned array; the argument is left alone
        EXPECT_EQ(h.GetCount(), 3u);
    }
    EXPECT_TRUE(Alive(arg));
    EXPECT_EQ(SafeArrayDestroy(arg), S_OK);
}

TEST(SafeArrayHolder, AttachTakesOwnershipOfOneDimensionalArraysOnly) {
    CSafeArrayHolder h;
    SAFEARRAY twoDims{};
    twoDims.cDims = 2;
    EXPECT_FALSE(h.Attach(&twoDims));
    EXPECT_FALSE(h.Attach(nullptr));
    EXPECT_TRUE(h.IsEmpty());

    ASSERT_TRUE(h.Create(VT_I4, 1));
    EXPECT_FALSE(h.Attach(&twoDims));
    EXPECT_EQ(h.GetVartype(), VT_I4) << "a refused attach keeps the array held";

    SAFEARRAY* next = SafeArrayCreateVector(VT_R8, 0, 5);
    ASSERT_TRUE(h.Attach(next)); // the owned VT_I4 array is destroyed (ASan checks the leak)
    EXPECT_EQ(h.GetVartype(), VT_R8);
    EXPECT_TRUE(h.Attach(next)) << "attaching the held array again keeps it";
    EXPECT_TRUE(Alive(next));
    EXPECT_EQ(h.GetCount(), 5u);

    SAFEARRAY* borrowed = SafeArrayCreateVector(VT_R4, 0, 2);
    CSafeArrayHolder b(borrowed);
    ASSERT_TRUE(b.Attach(borrowed)); // now owned: destroyed with the holder
    EXPECT_TRUE(Alive(borrowed));
}

TEST(SafeArrayHolder, ResizeKeepsTypeAndSameCountKeepsTheArray) {
    CSafeArrayHolder h;
    EXPECT_FALSE(h.Resize(4)) << "nothing held: no element type to keep";
    ASSERT_TRUE(h.Create(VT_R4, 4));
    float* data = static_cast<float*>(h.AccessData());
    data[3] = 7.0f;
    h.UnaccessData();
    SAFEARRAY* before = h.Detach();
    ASSERT_TRUE(h.Attach(before));

    ASSERT_TRUE(h.Resize(4));
    SAFEARRAY* same = h.Detach();
    EXPECT_EQ(same, before);
    ASSERT_TRUE(h.Attach(same));
    data = static_cast<float*>(h.AccessData());
    EXPECT_EQ(data[3], 7.0f) << "same count keeps the elements";
    h.UnaccessData();

    ASSERT_TRUE(h.Resize(10));
    EXPECT_EQ(h.GetCount(), 10u);
    EXPECT_EQ(h.GetVartype(), VT_R4);
    data = static_cast<float*>(h.AccessData());
    EXPECT_EQ(data[3], 0.0f) << "a new array";
    h.UnaccessData();
}

TEST(SafeArrayHolder, LockFailuresThrow) {
    CSafeArrayHolder empty;
    EXPECT_THROW(empty.AccessData(), CSafeArrayHolder::LockError);
    EXPECT_THROW(empty.UnaccessData(), CSafeArrayHolder::LockError);
    EXPECT_EQ(empty.GetCount(), 0u);
    EXPECT_EQ(empty.GetVartype(), VT_EMPTY);

    CSafeArrayHolder h;
    ASSERT_TRUE(h.Create(VT_R4, 1));
    try {
        h.UnaccessData();
        ADD_FAILURE() << "unlocking an unlocked array must throw";
    } catch (const CSafeArrayHolder::LockError& e) {
        EXPECT_EQ(e.Result(), E_UNEXPECTED);
    }
    EXPECT_NO_THROW(h.AccessData());
    EXPECT_NO_THROW(h.UnaccessData());
}

TEST(SafeArrayHolder, MovingTransfersOwnership) {
    CSafeArrayHolder a;
    ASSERT_TRUE(a.Create(VT_R4, 6));
    CSafeArrayHolder b = std::move(a);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(b.GetCount(), 6u);
    CSafeArrayHolder c;
    ASSERT_TRUE(c.Create(VT_I2, 1));
    c = std::move(b); // c's own array is destroyed, b's taken over
    EXPECT_EQ(c.GetVartype(), VT_R4);
    EXPECT_TRUE(b.IsEmpty());
}

} // namespace
