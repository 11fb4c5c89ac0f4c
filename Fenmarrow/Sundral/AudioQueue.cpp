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
    // In at most two runs: up to the buffer's end, then from its start.
    const auto cap = std::size_t(buffer_.size());
    const auto at = std::size_t(write_ % std::int64_t(cap));
    const std::size_t first = std::min(std::size_t(count), cap - at);
    float* out = buffer_.data();
    if (data) {
        std::copy(data, data + first, out + at);
        std::copy(data + first, data + count, out);
    } else {
        std::fill(out + at, out + at + first, 0.0f);
        std::fill(out, out + (std::size_t(count) - first), 0.0f);
    }
    write_.store(write_ + count);
}

void CAudioQueue::Read(float* data, int count, int advance) {
    if (count < 0)
        return;
    std::lock_guard lock(lock_);
    // In runs up to the buffer's end (more than the capacity asked for goes round again).
    const auto cap = std::size_t(buffer_.size());
    auto at = std::size_t(read_ % std::int64_t(cap));
    const float* in = buffer_.data();
    for (std::size_t done = 0; done < std::size_t(count);) {
        const std::size_t run = std::min(std::size_t(count) - done, cap - at);
        std::copy(in + at, in + at + run, data + done);
        done += run;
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
