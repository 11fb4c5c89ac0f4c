// CAudioQueue: a growable ring buffer of floats with its own lock, in which the resampler keeps
// its input between calls. The read and write counts are 64-bit running totals, so hours of
// audio never wrap them; positions in the buffer are the counts modulo the capacity.
// Threads: any; every operation but GetCount takes the (re-entrant) lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CAudioQueue {
public:
    static constexpr int kMinimumGrowth = 2048;

    CAudioQueue();
    virtual ~CAudioQueue();

    void Push(const float* data, int count);
    // Copies count floats from the read position; read += count when advance < 0, else
    // read += advance (0 peeks).
    void Read(float* data, int count, int advance);
    void PushSample(float value);
    float PopSample();
    // Floats queued.
    std::int64_t GetCount() const;
    void Clear();
    void PushSilence(int count);
    int Capacity();

private:
    void Grow(int need);

    std::recursive_mutex lock_;
    std::vector<float> buffer_;
    // Written under the lock; atomics so that GetCount may read them without it.
    std::atomic<std::int64_t> read_{0};
    std::atomic<std::int64_t> write_{0};
};
