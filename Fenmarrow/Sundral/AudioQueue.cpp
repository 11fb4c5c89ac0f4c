// CAudioQueue: the resampler's input ring buffer.
#include "AudioQueue.h"

#include <algorithm>

CAudioQueue::CAudioQueue() : buffer_(std::size_t(kMinimumGrowth), 0.0f) {}

CAudioQueue::~CAudioQueue() = default;

int CAudioQueue::Capacity() {
    std::lock_guard lock(lock_);
    return int(buffer_.size());
}

std::int64_t CAudioQueue::GetCount() const {
    return write_.load() - read_.load();
}

void CAudioQueue::Push(const float* data, int count) {
    if (count <= 0)
        return;
    std::lock_guard lock(lock_);
    if (GetCount() + count >= std::int64_t(buffer_.size()))
        Grow(count);
    const auto cap = std::int64_t(buffer_.size());
    std::int64_t at = write_ % cap;
    for (int i = 0; i < count; ++i) {
        buffer_[std::size_t(at)] = data ? data[i] : 0.0f;
        if (++at == cap)
            at = 0;
    }
    write_.store(write_ + count);
}

void CAudioQueue::Read(float* data, int count, int advance) {
    if (count < 0)
        return;
    std::lock_guard lock(lock_);
    const auto cap = std::int64_t(buffer_.size());
    std::int64_t at = read_ % cap;
    for (int i = 0; i < count; ++i) {
        data[i] = buffer_[std::size_t(at)];
        if (++at == cap)
            at = 0;
    }
    read_.store(read_ + (advance < 0 ? count : advance));
}

void CAudioQueue::PushSample(float value) { Push(&value, 1); }

float CAudioQueue::PopSample() {
    float v = 0.0f;
    Read(&v, 1, 1);
    return v;
}

void CAudioQueue::Clear() {
    std::lock_guard lock(lock_);
    read_.store(0);
    write_.store(0);
}

void CAudioQueue::PushSilence(int count) { Push(nullptr, count); }

void CAudioQueue::Grow(int need) {
    std::lock_guard lock(lock_);
    const int growth = std::max(need, kMinimumGrowth);
    const auto queued = int(std::max<std::int64_t>(GetCount(), 0));
    std::vector<float> bigger(buffer_.size() + std::size_t(growth), 0.0f);
    Read(bigger.data(), queued, 0);
    buffer_.swap(bigger);
    read_.store(0);
    write_.store(queued);
}
