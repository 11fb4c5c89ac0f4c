// A registered QueueSink whose handle lives as long as the holder.
#include "messages/Messages.h"

namespace msg {

MessageQueue::MessageQueue() : sink_(std::make_shared<QueueSink>()), hwnd_(Register(sink_)) {}

MessageQueue::~MessageQueue() {
    Unregister(hwnd_);
}

} // namespace msg
