// A window object's message target: registers a QtMessageSink for the receiver and hands out its
// HWND, so workers can PostMessage to the window and the window handles it on its own thread.
#pragma once

#include "messages/qt/QtMessageSink.h"

namespace msg {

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
