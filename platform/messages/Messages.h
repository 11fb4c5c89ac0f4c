// Message targets: an HWND is a handle to a message sink that any thread can PostMessage to.
// Handles are small numbers that fit in 32 bits (the Blu-ray job record keeps a 4-byte window
// field). Sinks: a plain queue for command-line tools and tests (QueueSink), and one bound to the
// Qt event loop for the programs (qt/QtMessageSink.h).
#pragma once

#include "core/Types.h"

#include <chrono>
#include <memory>
#include <optional>

struct HWND__;
using HWND = HWND__*;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Queues the message for the handle's sink; FALSE when the handle is not (or no longer) valid.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hwnd);

namespace msg {

// Receives posted messages; Post may be called from any thread.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Post(const MSG& m) = 0;
};

// Registers a sink and returns its handle (never null, below 2^32). The registry holds a shared
// reference until Unregister; a message posted after that fails.
HWND Register(std::shared_ptr<MessageSink> sink);
void Unregister(HWND hwnd);

// 32-bit forms of a handle for fixed-layout records.
inline DWORD HandleToDword(HWND h) { return DWORD(reinterpret_cast<std::uintptr_t>(h)); }
inline HWND HandleFromDword(DWORD v) { return reinterpret_cast<HWND>(std::uintptr_t(v)); }

// A thread-safe FIFO sink for tools and tests.
class QueueSink : public MessageSink {
public:
    QueueSink();
    ~QueueSink() override;
    void Post(const MSG& m) override;
    // The next message, waiting up to `timeout`; nullopt when none arrived.
    std::optional<MSG> Wait(std::chrono::milliseconds timeout);
    std::optional<MSG> TryGet();
    std::size_t Pending() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Registers a new QueueSink; the pair's handle is unregistered when the holder is destroyed.
class MessageQueue {
public:
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;
    HWND Handle() const { return hwnd_; }
    QueueSink& Queue() { return *sink_; }

private:
    std::shared_ptr<QueueSink> sink_;
    HWND hwnd_ = nullptr;
};

} // namespace msg
