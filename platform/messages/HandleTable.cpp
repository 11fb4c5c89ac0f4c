// The process-wide table of message targets: handle numbers to sinks, and PostMessage over it.
//
// Threads: Register, Unregister, PostMessage and IsWindow may be called from any thread.
// Lock: one mutex guards the map and the next-number counter; it is never held while a sink's
// Post runs, so a sink may post or register from inside Post.
// Ownership: the table holds a shared reference to each sink until Unregister; PostMessage takes
// its own reference for the duration of the call.
#include "messages/Messages.h"

#include <mutex>
#include <unordered_map>

namespace msg {
namespace {

class HandleTable {
public:
    static HandleTable& Instance()
    {
        static HandleTable table;
        return table;
    }

    HWND Add(std::shared_ptr<MessageSink> sink)
    {
        if (!sink)
            return nullptr;
        std::lock_guard lock(mutex_);
        // Numbers run upwards and wrap below 2^32; a number still registered is skipped, so a
        // live handle is never handed out twice.
        for (;;) {
            DWORD candidate = next_;
            next_ = next_ == kLast ? kFirst : next_ + 1;
            if (sinks_.find(candidate) == sinks_.end()) {
                sinks_.emplace(candidate, std::move(sink));
                return HandleFromDword(candidate);
            }
        }
    }

    void Remove(HWND hwnd)
    {
        std::shared_ptr<MessageSink> released;
        {
            std::lock_guard lock(mutex_);
            auto it = sinks_.find(Key(hwnd));
            if (it == sinks_.end())
                return;
            released = std::move(it->second);
            sinks_.erase(it);
        }
        // The sink may be destroyed here, outside the lock.
    }

    std::shared_ptr<MessageSink> Find(HWND hwnd) const
    {
        std::lock_guard lock(mutex_);
        auto it = sinks_.find(Key(hwnd));
        return it == sinks_.end() ? nullptr : it->second;
    }

private:
    static constexpr DWORD kFirst = 1;
    static constexpr DWORD kLast = 0xFFFFFFFFu;

    // A pointer value outside 32 bits is never a handle of ours; key 0 is never registered.
    static DWORD Key(HWND hwnd)
    {
        auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
        return raw > kLast ? 0 : DWORD(raw);
    }

    mutable std::mutex mutex_;
    std::unordered_map<DWORD, std::shared_ptr<MessageSink>> sinks_;
    DWORD next_ = kFirst;
};

} // namespace

HWND Register(std::shared_ptr<MessageSink> sink) { return HandleTable::Instance().Add(std::move(sink)); }

void Unregister(HWND hwnd) { HandleTable::Instance().Remove(hwnd); }

} // namespace msg

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto sink = msg::HandleTable::Instance().Find(hwnd);
    if (!sink)
        return FALSE;
    sink->Post(MSG{hwnd, message, wParam, lParam});
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return msg::HandleTable::Instance().Find(hwnd) ? TRUE : FALSE; }
