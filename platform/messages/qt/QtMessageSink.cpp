// Delivery of posted messages as queued calls on a Qt receiver's thread.
#include "messages/qt/QtMessageSink.h"

#include <QMetaObject>

namespace msg {

QtMessageSink::QtMessageSink(QObject* receiver, Handler handler) : shared_(std::make_shared<Shared>())
{
    shared_->receiver = receiver;
    shared_->handler = std::move(handler);
    if (receiver) {
        // Direct: runs inside ~QObject before the receiver's memory goes, so Post never hands a
        // call to a destroyed object.
        auto shared = shared_;
        QObject::connect(
            receiver, &QObject::destroyed, receiver,
            [shared] {
                std::lock_guard lock(shared->mutex);
                shared->receiver = nullptr;
            },
            Qt::DirectConnection);
    }
}

QtMessageSink::~QtMessageSink() { Close(); }

void QtMessageSink::Post(const MSG& m)
{
    std::lock_guard lock(shared_->mutex);
    if (!shared_->receiver || !shared_->open.load())
        return;
    auto shared = shared_;
    QMetaObject::invokeMethod(
        shared_->receiver,
        [shared, m] {
            if (shared->open.load() && shared->handler)
                shared->handler(m);
        },
        Qt::QueuedConnection);
}

void QtMessageSink::Close() { shared_->open.store(false); }

QtMessageTarget::QtMessageTarget(QObject* receiver, QtMessageSink::Handler handler)
    : sink_(std::make_shared<QtMessageSink>(receiver, std::move(handler))), hwnd_(Register(sink_))
{
}

QtMessageTarget::~QtMessageTarget()
{
    Unregister(hwnd_);
    sink_->Close();
}

} // namespace msg
