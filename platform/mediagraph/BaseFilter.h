// CBaseFilter: the common part of every filter: state, clock, graph membership, pin lookup,
// events to the graph.
//
// Threads: the IMediaFilter/IBaseFilter calls come from the graph's control thread (or a test);
// streaming threads call NotifyEvent, IsStopped, State and StreamTime.
// Locks: filterLock_ (recursive) guards state changes, connections and the name; clockLock_ (a
// leaf lock, also taken by streaming threads) guards the clock. A
// streaming thread never takes a filter lock; a filter that waits for its streaming work to finish
// (a receive lock in the derived class) takes that lock *after* the filter lock. Order: filter
// lock -> the filter's receive lock -> allocator/queue locks.
// Ownership: the derived filter owns its pins (pins delegate their reference count to the
// filter). The graph pointer and its event sink are weak: the graph owns the filter.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/GraphInterfaces.h"

#include <atomic>
#include <mutex>
#include <string>

namespace mg {

class CBasePin;

// IUnknown for a derived class that adds interfaces beside IBaseFilter (or a pin beside IPin):
// forwards to the base's implementation.
#define MG_DECLARE_IUNKNOWN(Base)                                                                   \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return Base::QueryInterface(riid, ppv); } \
    STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }                                \
    STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }

// Hands out `p` as the answer of QueryInterface, with a reference.
inline HRESULT GetInterface(IUnknown* p, void** ppv) {
    *ppv = p;
    p->AddRef();
    return S_OK;
}

class CBaseFilter : public core::ComObject<IBaseFilter> {
public:
    CBaseFilter(const char16_t* name, REFCLSID clsid);

    // IPersist / IMediaFilter
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD msTimeout, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** out) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* info) override;

    // Pins, in their fixed order.
    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int n) = 0;

    FILTER_STATE State() const { return state_.load(std::memory_order_acquire); }
    bool IsStopped() const { return State() == State_Stopped; }
    bool IsActive() const { return State() != State_Stopped; }
    std::recursive_mutex& FilterLock() { return filterLock_; }
    // Posts an event to the graph (no-op outside a graph). Any thread.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
    // Stream time = clock time - start time; VFW_E_NO_CLOCK without a clock.
    HRESULT StreamTime(REFERENCE_TIME* time);
    REFERENCE_TIME StartTime() const { return start_.load(std::memory_order_acquire); }
    // The clock, with a reference (null: run as fast as possible).
    ComPtr<IReferenceClock> Clock();
    IFilterGraph* Graph() const { return graph_; }
    std::u16string Name();

protected:
    ~CBaseFilter() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    // Called with the filter lock held after the pins have been activated / deactivated.
    virtual void OnActive() {}
    virtual void OnInactive() {}

    std::recursive_mutex filterLock_;
    std::atomic<FILTER_STATE> state_{State_Stopped};
    std::atomic<REFERENCE_TIME> start_{0};
    std::mutex clockLock_;
    ComPtr<IReferenceClock> clock_; // under clockLock_

private:
    CLSID clsid_;
    std::u16string name_;
    IFilterGraph* graph_ = nullptr;
    IMediaEventSink* sink_ = nullptr;
    std::mutex sinkLock_;
};

// Copies a UTF-16 string into a CoTaskMemAlloc'd buffer.
LPWSTR CoTaskStrDup(std::u16string_view s);

} // namespace mg
