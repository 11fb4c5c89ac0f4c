// Helpers for objects that fire events:
//   com::CConnectionPoint      one connection point: the event interface and the subscribed sinks
//                              (Advise cookies 1, 2, ...), with a snapshot of the sinks for firing;
//   com::ConnectionPointList   the body of IConnectionPointContainer for an object holding several.
// Threads: Advise, Unadvise and Sinks may be called from any thread; a mutex guards the sink list.
// Ownership: the container owns its points; a point keeps only a plain pointer back to its
// container (no reference cycle) and hands out references to it on request.
#pragma once

#include "com/ConnectionPoints.h"
#include "core/ComObject.h"

#include <mutex>
#include <vector>

namespace com {

class CConnectionPoint : public core::ComObject<IConnectionPoint> {
public:
    CConnectionPoint(REFIID eventInterface, IConnectionPointContainer* container)
        : iid_(eventInterface), container_(container) {}

    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** out) override;

    // The sinks (as the event interface) at this moment, in subscription order; fire on the copy
    // so a sink may unsubscribe while being called.
    std::vector<ComPtr<IUnknown>> Sinks() const;
    const IID& EventInterface() const { return iid_; }
    // Called by the container before it goes away.
    void DetachContainer();

private:
    struct Connection {
        DWORD cookie;
        ComPtr<IUnknown> sink;
    };
    IID iid_;
    mutable std::mutex mutex_;
    IConnectionPointContainer* container_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

class ConnectionPointList {
public:
    explicit ConnectionPointList(IConnectionPointContainer* owner) : owner_(owner) {}
    ~ConnectionPointList();
    ConnectionPointList(const ConnectionPointList&) = delete;
    ConnectionPointList& operator=(const ConnectionPointList&) = delete;

    // Adds a point for an event interface and returns it (owned by the list).
    CConnectionPoint* Add(REFIID eventInterface);
    CConnectionPoint* Find(REFIID eventInterface) const;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) const;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) const;

private:
    IConnectionPointContainer* owner_;
    std::vector<ComPtr<CConnectionPoint>> points_;
};

} // namespace com
