// CEventQueue: events and completion counting.
#include "mediagraph/EventQueue.h"

#include "messages/Messages.h"

#include <chrono>

namespace mg {

void CEventQueue::StartRun(std::set<const void*> renderers) {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(renderers);
    counting_ = true;
    aborted_ = false;
    completed_ = false;
    lastCompletion_ = 0;
    // A graph without renderers completes at once.
    if (waiting_.empty()) {
        completed_ = true;
        PushLocked(EC_COMPLETE, S_OK, 0);
    }
}

void CEventQueue::PushLocked(long code, LONG_PTR p1, LONG_PTR p2) {
    events_.push_back(Event{code, p1, p2});
    if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
        lastCompletion_ = code;
    cv_.notify_all();
    if (notifyWindow_)
        PostMessage(reinterpret_cast<HWND>(notifyWindow_), UINT(notifyMessage_), 0, LPARAM(notifyInstance_));
}

void CEventQueue::Notify(long code, LONG_PTR param1, LONG_PTR param2) {
    std::lock_guard lock(mutex_);
    if (code == EC_COMPLETE) {
        if (!counting_ || aborted_ || completed_)
            return;
        waiting_.erase(reinterpret_cast<const void*>(param2));
        if (!waiting_.empty())
            return;
        completed_ = true;
        PushLocked(EC_COMPLETE, S_OK, 0);
        return;
    }
    if (code == EC_ERRORABORT || code == EC_USERABORT) {
        if (aborted_)
            return; // one abort per run is enough
        aborted_ = true;
    }
    PushLocked(code, param1, param2);
}

HRESULT CEventQueue::Get(long* code, LONG_PTR* param1, LONG_PTR* param2, long msTimeout) {
    if (!code || !param1 || !param2)
        return E_POINTER;
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !events_.empty(); };
    if (msTimeout < 0)
        cv_.wait(lock, ready);
    else if (!cv_.wait_for(lock, std::chrono::milliseconds(msTimeout), ready)) {
        *code = 0;
        *param1 = *param2 = 0;
        return E_ABORT;
    }
    Event e = events_.front();
    events_.pop_front();
    *code = e.code;
    *param1 = e.p1;
    *param2 = e.p2;
    return S_OK;
}

HRESULT CEventQueue::WaitForCompletion(long msTimeout, long* code) {
    if (!code)
        return E_POINTER;
    std::unique_lock lock(mutex_);
    auto done = [&] { return lastCompletion_ != 0; };
    if (msTimeout < 0)
        cv_.wait(lock, done);
    else if (!cv_.wait_for(lock, std::chrono::milliseconds(msTimeout), done)) {
        *code = 0;
        return E_ABORT;
    }
    *code = lastCompletion_;
    return S_OK;
}

void CEventQueue::Clear() {
    std::lock_guard lock(mutex_);
    counting_ = false;
    waiting_.clear();
}

void CEventQueue::DiscardQueued() {
    std::lock_guard lock(mutex_);
    events_.clear();
    aborted_ = false;
    lastCompletion_ = 0;
}

void CEventQueue::SetNotify(OAHWND hwnd, long message, LONG_PTR instance) {
    std::lock_guard lock(mutex_);
    notifyWindow_ = hwnd;
    notifyMessage_ = message;
    notifyInstance_ = instance;
}

} // namespace mg
