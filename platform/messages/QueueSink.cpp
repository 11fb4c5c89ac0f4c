// A thread-safe FIFO of posted messages for command-line tools and tests, and the holder that
// registers one.
//
// Threads: Post from any thread; Wait/TryGet/Pending from any thread (usually one consumer).
// Lock: State::mutex guards the queue; State::ready wakes a waiting consumer.
#include "messages/Messages.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace msg {

struct QueueSink::State {
    mutable std::mutex mutex;
    std::condition_variable ready;
    std::deque<MSG> queue;
};

QueueSink::QueueSink() : state_(std::make_unique<State>()) {}

QueueSink::~QueueSink() = default;

void QueueSink::Post(const MSG& m)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back(m);
    }
    state_->ready.notify_one();
}

std::optional<MSG> QueueSink::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(state_->mutex);
    if (!state_->ready.wait_for(lock, timeout, [this] { return !state_->queue.empty(); }))
        return std::nullopt;
    MSG m = state_->queue.front();
    state_->queue.pop_front();
    return m;
}

std::optional<MSG> QueueSink::TryGet()
{
    std::lock_guard lock(state_->mutex);
    if (state_->queue.empty())
        return std::nullopt;
    MSG m = state_->queue.front();
    state_->queue.pop_front();
    return m;
}

std::size_t QueueSink::Pending() const
{
    std::lock_guard lock(state_->mutex);
    return state_->queue.size();
}

MessageQueue::MessageQueue() : sink_(std::make_shared<QueueSink>()), hwnd_(Register(sink_)) {}

MessageQueue::~MessageQueue() { Unregister(hwnd_); }

} // namespace msg
