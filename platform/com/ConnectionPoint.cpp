// Connection points with a sink list, their enumerators, and the container helper.
#include "com/ConnectionPoint.h"

#include <algorithm>

namespace com {
namespace {

struct HeldConnection {
    ComPtr<IUnknown> sink;
    DWORD cookie;
};

// An enumerator over a snapshot of items (connections or points).
template <typename Enum, typename Item, typename Out> class CEnum : public core::ComObject<Enum> {
public:
    explicit CEnum(std::vector<Item> items, std::size_t pos = 0) : items_(std::move(items)), pos_(pos) {}

    STDMETHODIMP Next(ULONG count, Out* out, ULONG* fetched) override {
        if (!out || (count > 1 && !fetched))
            return E_POINTER;
        ULONG n = 0;
        for (; n < count && pos_ < items_.size(); ++n, ++pos_)
            Fill(items_[pos_], out[n]);
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        pos_ = std::min(items_.size(), pos_ + count);
        return pos_ < items_.size() || count == 0 ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override {
        pos_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(Enum** out) override {
        if (!out)
            return E_POINTER;
        auto copy = core::MakeCom<CEnum>(items_, pos_);
        if (!copy)
            return E_OUTOFMEMORY;
        *out = copy.Detach();
        return S_OK;
    }

private:
    static void Fill(const HeldConnection& item, CONNECTDATA& out) {
        out.pUnk = item.sink.Get();
        out.dwCookie = item.cookie;
        if (out.pUnk)
            out.pUnk->AddRef();
    }
    static void Fill(const ComPtr<IConnectionPoint>& item, IConnectionPoint*& out) {
        out = item.Get();
        if (out)
            out->AddRef();
    }

    std::vector<Item> items_;
    std::size_t pos_;
};

} // namespace

STDMETHODIMP CConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid)
        return E_POINTER;
    *iid = iid_;
    return S_OK;
}

STDMETHODIMP CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *out = container_;
    if (!container_)
        return E_UNEXPECTED;
    container_->AddRef();
    return S_OK;
}

STDMETHODIMP CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    ComPtr<IUnknown> events;
    if (FAILED(sink->QueryInterface(iid_, events.GetVoidAddress())) || !events)
        return CONNECT_E_CANNOTCONNECT;
    std::lock_guard lock(mutex_);
    *cookie = nextCookie_++;
    connections_.push_back({*cookie, std::move(events)});
    return S_OK;
}

STDMETHODIMP CConnectionPoint::Unadvise(DWORD cookie) {
    ComPtr<IUnknown> released; // released outside the lock
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(connections_.begin(), connections_.end(),
                               [&](const Connection& c) { return c.cookie == cookie; });
        if (it == connections_.end())
            return CONNECT_E_NOCONNECTION;
        released = std::move(it->sink);
        connections_.erase(it);
    }
    return S_OK;
}

STDMETHODIMP CConnectionPoint::EnumConnections(IEnumConnections** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::vector<HeldConnection> items;
    {
        std::lock_guard lock(mutex_);
        for (const auto& c : connections_)
            items.push_back({c.sink, c.cookie});
    }
    auto e = core::MakeCom<CEnum<IEnumConnections, HeldConnection, CONNECTDATA>>(std::move(items));
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

std::vector<ComPtr<IUnknown>> CConnectionPoint::Sinks() const {
    std::lock_guard lock(mutex_);
    std::vector<ComPtr<IUnknown>> out;
    for (const auto& c : connections_)
        out.push_back(c.sink);
    return out;
}

void CConnectionPoint::DetachContainer() {
    std::lock_guard lock(mutex_);
    container_ = nullptr;
}

ConnectionPointList::~ConnectionPointList() {
    for (auto& p : points_)
        p->DetachContainer();
}

CConnectionPoint* ConnectionPointList::Add(REFIID eventInterface) {
    auto point = core::MakeCom<CConnectionPoint>(eventInterface, owner_);
    if (!point)
        return nullptr;
    points_.push_back(point);
    return point.Get();
}

CConnectionPoint* ConnectionPointList::Find(REFIID eventInterface) const {
    for (const auto& p : points_)
        if (p->EventInterface() == eventInterface)
            return p.Get();
    return nullptr;
}

HRESULT ConnectionPointList::EnumConnectionPoints(IEnumConnectionPoints** out) const {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::vector<ComPtr<IConnectionPoint>> items(points_.begin(), points_.end());
    auto e = core::MakeCom<CEnum<IEnumConnectionPoints, ComPtr<IConnectionPoint>, IConnectionPoint*>>(
        std::move(items));
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

HRESULT ConnectionPointList::FindConnectionPoint(REFIID iid, IConnectionPoint** out) const {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CConnectionPoint* p = Find(iid);
    if (!p)
        return CONNECT_E_NOCONNECTION;
    p->AddRef();
    *out = p;
    return S_OK;
}

} // namespace com
