// Registration of a Qt receiver as a message target.
#include "messages/qt/QtMessageTarget.h"

namespace msg {

QtMessageTarget::QtMessageTarget(QObject* receiver, QtMessageSink::Handler handler)
    : sink_(std::make_shared<QtMessageSink>(receiver, std::move(handler))), hwnd_(Register(sink_)) {}

QtMessageTarget::~QtMessageTarget() {
    Unregister(hwnd_);
    sink_->Close();
}

} // namespace msg
