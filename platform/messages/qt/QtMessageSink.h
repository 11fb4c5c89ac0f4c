// A message sink bound to the Qt event loop: every posted message becomes a queued call on the
// receiver's thread, so a program's window object handles posted messages on its UI thread.
//
// Threads: Post from any thread; the handler runs on the thread the receiver lives in, from its
// event loop. Close and the destructor run on any thread.
// Lock: Shared::mutex guards Shared::receiver, which is cleared when the receiver is destroyed or the sink closed.
// Ownership: the sink does not own the receiver; calls still queued when the receiver is
// destroyed are dropped by Qt, calls queued before Close are dropped at delivery.
#pragma once

#include "messages/Messages.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace msg {

class QtMessageSink : public MessageSink {
public:
    using Handler = std::function<void(const MSG&)>;

    QtMessageSink(QObject* receiver, Handler handler);
    ~QtMessageSink() override;
    QtMessageSink(const QtMessageSink&) = delete;
    QtMessageSink& operator=(const QtMessageSink&) = delete;

    void Post(const MSG& m) override;
    // Stops delivery, including of calls already queued.
    void Close();

private:
    // Shared with the queued calls and the receiver's destroyed hook, which may outlive the sink.
    struct Shared {
        std::mutex mutex;
        QObject* receiver = nullptr;
        std::atomic<bool> open{true};
        Handler handler;
    };

    std::shared_ptr<Shared> shared_;
};

// Registers a QtMessageSink for a receiver; the handle is unregistered and delivery stops when
// the target is destroyed. Typically a member of the window object.
class QtMessageTarget {
public:
    QtMessageTarget(QObject* receiver, QtMessageSink::Handler handler);
    ~QtMessageTarget();
    QtMessageTarget(const QtMessageTarget&) = delete;
    QtMessageTarget& operator=(const QtMessageTarget&) = delete;

    HWND Handle() const { return hwnd_; }

private:
    std::shared_ptr<QtMessageSink> sink_;
    HWND hwnd_ = nullptr;
};

} // namespace msg
