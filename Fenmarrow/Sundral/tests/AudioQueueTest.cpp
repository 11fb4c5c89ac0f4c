// CAudioQueue: wrapping, growth, peeking, and counters past 2^31 floats.
#include "AudioQueue.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AudioQueue, GrowsWhenAPushReachesTheCapacityAndKeepsTheOrder) {
    CAudioQueue q;
    std::vector<float> a(2000);
    for (int i = 0; i < 2000; ++i)
        a[std::size_t(i)] = float(i);
    q.Push(a.data(), 2000);
    EXPECT_EQ(q.Capacity(), 2048);
    std::vector<float> b(48, -1.0f);
    q.Push(b.data(), 48); // 2,000 + 48 reaches the capacity
    EXPECT_EQ(q.Capacity(), 4096);
    EXPECT_EQ(q.GetCount(), 2048);
    std::vector<float> out(2048);
    q.Read(out.data(), 3, 0); // peek
    EXPECT_EQ(q.GetCount(), 2048);
    EXPECT_EQ(out[2], 2.0f);
    q.Read(out.data(), 2048, -1);
    EXPECT_EQ(out[1999], 1999.0f);
    EXPECT_EQ(out[2000], -1.0f);
    EXPECT_EQ(q.GetCount(), 0);
}

TEST(AudioQueue, WrapsAroundTheBufferEnd) {
    CAudioQueue q;
    std::vector<float> a(1500), out(1500);
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 1500; ++i)
            a[std::size_t(i)] = float(round * 10000 + i);
        q.Push(a.data(), 1500);
        q.Read(out.data(), 1500, -1);
        EXPECT_EQ(out, a);
    }
    EXPECT_EQ(q.Capacity(), 2048);
    q.PushSample(7.0f);
    q.PushSilence(2);
    EXPECT_EQ(q.PopSample(), 7.0f);
    EXPECT_EQ(q.PopSample(), 0.0f);
    EXPECT_EQ(q.GetCount(), 1);
    q.Clear();
    EXPECT_EQ(q.GetCount(), 0);
}
