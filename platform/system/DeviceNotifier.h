// Posts WM_DEVICECHANGE for block-device events to the registered windows.
//
// Threads: every method from any thread; Dispatch runs on the event source's worker (or the
// test's thread) and only posts, so windows handle the notification on their own thread.
// Lock: mutex_ guards the windows, the source and the kept events.
// Ownership: the notifier owns its event source (started with the first window, stopped with the
// last) and keeps the most recent events so a window can read the one its lParam names.
#pragma once

#include "messages/Messages.h"
#include "system/DeviceEventSource.h"

#include <deque>
#include <memory>
#include <mutex>
#include <set>

namespace sys {

class DeviceNotifier {
public:
    // The process's notifier.
    static DeviceNotifier& Instance();

    DeviceNotifier();
    ~DeviceNotifier();
    DeviceNotifier(const DeviceNotifier&) = delete;
    DeviceNotifier& operator=(const DeviceNotifier&) = delete;

    // Replaces the event source (nullptr: udev). Only while no window is registered.
    HRESULT SetSource(std::unique_ptr<DeviceEventSource> source);

    // Adds a window; the first one starts the event source, whose failure is returned with its
    // text (the window is then not registered).
    HRESULT Register(HWND hwnd, std::string& error);
    void Unregister(HWND hwnd);

    // Handles one event as the source reports it; returns how many windows it was posted to.
    int Dispatch(const std::string& action, const DeviceProperties& props);

    // The event a WM_DEVICECHANGE's lParam names, while it is among the last kKeptEvents.
    bool GetEvent(LPARAM lParam, DeviceEvent& event) const;

    static constexpr std::size_t kKeptEvents = 64;

private:
    mutable std::mutex mutex_;
    std::set<HWND> windows_;
    std::unique_ptr<DeviceEventSource> source_;
    bool running_ = false;
    std::deque<std::pair<LPARAM, DeviceEvent>> kept_;
    LPARAM nextId_ = 1;
};

} // namespace sys
