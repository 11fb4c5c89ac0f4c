// CEventQueue: the graph's queue of events for the application, and the completion logic:
// EC_COMPLETE from each counted renderer is absorbed until all of them have finished, then one
// EC_COMPLETE goes to the application; after EC_ERRORABORT or EC_USERABORT no EC_COMPLETE follows
// until the graph is started again.
// Threads: Notify from any streaming thread; Get/Wait from the application's thread.
// Lock: mutex_ guards everything; held only while posting the notification message (the
// message layer's queue lock is a leaf).
#pragma once

#include "mediagraph/GraphInterfaces.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

namespace mg {

class CEventQueue {
public:
    // A new run: the renderers whose EC_COMPLETE is awaited (identity pointers).
    void StartRun(std::set<const void*> renderers);
    void Notify(long code, LONG_PTR param1, LONG_PTR param2);
    // E_ABORT when nothing came within msTimeout (negative: forever).
    HRESULT Get(long* code, LONG_PTR* param1, LONG_PTR* param2, long msTimeout);
    HRESULT WaitForCompletion(long msTimeout, long* code);
    void Clear();
    // Drops the events of a run that was left (a seek's stop); completion counting starts anew
    // with the next run.
    void DiscardQueued();
    void SetNotify(OAHWND hwnd, long message, LONG_PTR instance);

private:
    struct Event {
        long code;
        LONG_PTR p1, p2;
    };
    void PushLocked(long code, LONG_PTR p1, LONG_PTR p2);

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Event> events_;
    std::set<const void*> waiting_;
    bool counting_ = false;
    bool aborted_ = false;
    bool completed_ = false;
    long lastCompletion_ = 0;
    OAHWND notifyWindow_ = 0;
    long notifyMessage_ = 0;
    LONG_PTR notifyInstance_ = 0;
};

} // namespace mg
