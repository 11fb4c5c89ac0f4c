// CAudioQueue: counters past 2^31 floats (several seconds of pushing; label "slow").
#include "AudioQueue.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AudioQueue, CountersGoPastTwoToTheThirtyOne) {
    CAudioQueue q;
    std::vector<float> a(1024), out(1024);
    // 2^31 + a little floats through a queue that never grows: the counts pass 32 bits.
    const long long rounds = (1LL << 31) / 1024 + 3;
    for (long long r = 0; r < rounds; ++r) {
        a[0] = float(r % 1000);
        q.Push(a.data(), 1024);
        q.Read(out.data(), 1024, -1);
        if (r % 500000 == 0 || r == rounds - 1) {
            ASSERT_EQ(out[0], float(r % 1000)) << r;
        }
    }
    EXPECT_EQ(q.GetCount(), 0);
    EXPECT_EQ(q.Capacity(), 2048);
}
