// The process's device-change notifier.
#include "system/DeviceNotifier.h"

#include "system/UdevDeviceSource.h"

#include <vector>

namespace sys {

DeviceNotifier& DeviceNotifier::Instance() {
    static DeviceNotifier notifier;
    return notifier;
}

DeviceNotifier::DeviceNotifier() : source_(std::make_unique<UdevDeviceSource>()) {}

DeviceNotifier::~DeviceNotifier() {
    std::unique_ptr<DeviceEventSource> source;
    {
        std::lock_guard lock(mutex_);
        source = std::move(source_);
    }
    if (source && running_)
        source->Stop();
}

HRESULT DeviceNotifier::SetSource(std::unique_ptr<DeviceEventSource> source) {
    std::lock_guard lock(mutex_);
    if (running_)
        return E_UNEXPECTED;
    source_ = source ? std::move(source) : std::make_unique<UdevDeviceSource>();
    return S_OK;
}

HRESULT DeviceNotifier::Register(HWND hwnd, std::string& error) {
    if (!IsWindow(hwnd))
        return E_HANDLE;
    std::lock_guard lock(mutex_);
    if (!running_) {
        HRESULT hr = source_->Start(
            [this](const std::string& a, const DeviceProperties& p) { Dispatch(a, p); }, error);
        if (FAILED(hr))
            return hr;
        running_ = true;
    }
    windows_.insert(hwnd);
    return S_OK;
}

void DeviceNotifier::Unregister(HWND hwnd) {
    std::unique_lock lock(mutex_);
    if (!windows_.erase(hwnd) || !windows_.empty() || !running_)
        return;
    // Stop joins the worker, which may be waiting for this lock in Dispatch: release it first.
    running_ = false;
    DeviceEventSource* source = source_.get();
    lock.unlock();
    source->Stop();
}

int DeviceNotifier::Dispatch(const std::string& action, const DeviceProperties& props) {
    auto event = ParseBlockEvent(action, props);
    if (!event)
        return 0;
    std::vector<HWND> targets;
    LPARAM id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        kept_.emplace_back(id, *event);
        while (kept_.size() > kKeptEvents)
            kept_.pop_front();
        targets.assign(windows_.begin(), windows_.end());
    }
    int posted = 0;
    for (HWND w : targets)
        posted += PostMessage(w, WM_DEVICECHANGE, event->type, id) ? 1 : 0;
    return posted;
}

bool DeviceNotifier::GetEvent(LPARAM lParam, DeviceEvent& event) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, e] : kept_) {
        if (id == lParam) {
            event = e;
            return true;
        }
    }
    return false;
}

} // namespace sys
