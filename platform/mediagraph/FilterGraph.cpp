// CFilterGraph: graph building, running, events and seeking.
#include "mediagraph/FilterGraph.h"

#include "com/Com.h"
#include "com/Server.h"
#include "mediagraph/SystemDeviceEnum.h"

#include "mediagraph/BaseFilter.h"
#include "mediagraph/EnumFilters.h"
#include "mediagraph/FilterCatalog.h"
#include "mediagraph/FilterFactory.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/SystemClock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <set>

namespace mg {

namespace {

ComPtr<IBaseFilter> FilterOf(IPin* pin) {
    PIN_INFO info{};
    if (!pin || FAILED(pin->QueryPinInfo(&info)))
        return nullptr;
    return ComPtr<IBaseFilter>::Attach(info.pFilter);
}

PIN_DIRECTION DirectionOf(IPin* pin) {
    PIN_DIRECTION d = PINDIR_INPUT;
    pin->QueryDirection(&d);
    return d;
}

std::vector<ComPtr<IPin>> PinsOf(IBaseFilter* f) {
    std::vector<ComPtr<IPin>> pins;
    ComPtr<IEnumPins> e;
    if (FAILED(f->EnumPins(&e)) || !e)
        return pins;
    ComPtr<IPin> p;
    while (e->Next(1, &p, nullptr) == S_OK)
        pins.push_back(p);
    return pins;
}

bool IsConnected(IPin* pin) {
    ComPtr<IPin> peer;
    return pin->ConnectedTo(&peer) == S_OK && peer;
}

CLSID ClassOf(IBaseFilter* f) {
    CLSID c{};
    if (f)
        f->GetClassID(&c);
    return c;
}

// The (major, sub) pairs an output pin offers; one null pair when it offers none.
std::vector<std::pair<GUID, GUID>> OfferedTypes(IPin* out) {
    std::vector<std::pair<GUID, GUID>> types;
    ComPtr<IEnumMediaTypes> e;
    if (SUCCEEDED(out->EnumMediaTypes(&e)) && e) {
        AM_MEDIA_TYPE* t = nullptr;
        ULONG got = 0;
        while (e->Next(1, &t, &got) == S_OK && got == 1) {
            types.emplace_back(t->majortype, t->subtype);
            DeleteMediaType(t);
        }
    }
    if (types.empty())
        types.emplace_back(GUID_NULL, GUID_NULL);
    return types;
}

// Registered filters that may take the output's types, best merit first.
std::vector<RegisteredFilter> Candidates(IPin* out, const std::vector<CLSID>& exclude, bool wantRenderers) {
    auto offered = OfferedTypes(out);
    std::vector<RegisteredFilter> result;
    for (RegisteredFilter& f : FilterCatalog().Filters()) {
        if (f.merit <= MERIT_DO_NOT_USE)
            continue;
        if (std::find(exclude.begin(), exclude.end(), f.clsid) != exclude.end())
            continue;
        bool hasOutput = std::any_of(f.pins.begin(), f.pins.end(), [](const RegisteredPin& p) { return p.output; });
        if (wantRenderers && hasOutput)
            continue;
        bool takes = std::any_of(f.pins.begin(), f.pins.end(), [&](const RegisteredPin& p) {
            return !p.output && std::any_of(offered.begin(), offered.end(),
                                            [&](const auto& t) { return PinTypeMatches(p, t.first, t.second); });
        });
        if (takes)
            result.push_back(std::move(f));
    }
    std::stable_sort(result.begin(), result.end(), [](const RegisteredFilter& a, const RegisteredFilter& b) { return a.merit > b.merit; });
    return result;
}

} // namespace

CFilterGraph::CFilterGraph() = default;

CFilterGraph::~CFilterGraph() {
    std::lock_guard lock(graphLock_);
    StopLocked();
    for (Entry& e : filters_)
        for (ComPtr<IPin>& p : PinsOf(e.filter))
            p->Disconnect();
    for (Entry& e : filters_)
        e.filter->JoinFilterGraph(nullptr, nullptr);
    filters_.clear();
}

HRESULT CFilterGraph::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IFilterGraph)
        return GetInterface(static_cast<IGraphBuilder*>(this), ppv);
    if (riid == IID_IMediaEvent)
        return GetInterface(static_cast<IMediaEventEx*>(this), ppv);
    if (riid == IID_IPersist)
        return GetInterface(static_cast<IMediaFilter*>(this), ppv);
    if (riid == IID_IVideoWindow)
        return GetInterface(static_cast<IVideoWindow*>(&video_), ppv);
    if (riid == IID_IBasicVideo || riid == IID_IBasicVideo2)
        return GetInterface(static_cast<IBasicVideo2*>(&video_), ppv);
    return E_NOINTERFACE;
}

HRESULT CreateFilterGraph(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    auto g = core::MakeCom<CFilterGraph>();
    if (!g)
        return E_OUTOFMEMORY;
    return static_cast<IGraphBuilder*>(g.Get())->QueryInterface(riid, ppv);
}

void RegisterMediaGraphClasses() {
    static const bool once = [] {
        com::RegisterLocalClass(CLSID_FilterGraph, [](REFIID riid, void** ppv) { return CreateFilterGraph(riid, ppv); });
        com::RegisterLocalClass(CLSID_SystemDeviceEnum, com::CreateObject<CSystemDeviceEnum>);
        com::RegisterLocalClass(CLSID_SystemClock, [](REFIID riid, void** ppv) {
            return CSystemClock::Create()->QueryInterface(riid, ppv);
        });
        return true;
    }();
    (void)once;
}

namespace {
// Whenever this library is loaded its classes are in the class table.
const bool kClassesRegistered = (RegisterMediaGraphClasses(), true);
} // namespace

// ---- membership -------------------------------------------------------------------------------

bool CFilterGraph::InGraph(IBaseFilter* f) {
    return std::any_of(filters_.begin(), filters_.end(), [&](const Entry& e) { return e.filter.Get() == f; });
}

bool CFilterGraph::NameInUse(const std::u16string& name) {
    return std::any_of(filters_.begin(), filters_.end(), [&](const Entry& e) { return e.name == name; });
}

STDMETHODIMP CFilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
    if (!filter)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    if (InGraph(filter))
        return VFW_E_DUPLICATE_NAME;
    std::u16string base;
    if (name && *name) {
        base = name;
    } else {
        FILTER_INFO info{};
        if (SUCCEEDED(filter->QueryFilterInfo(&info))) {
            base = info.achName;
            if (info.pGraph)
                info.pGraph->Release();
        }
        if (base.empty())
            base = u"Filter";
    }
    base = base.substr(0, MAX_FILTER_NAME - 6);
    std::u16string unique = base;
    HRESULT result = S_OK;
    for (int n = 1; NameInUse(unique); ++n) {
        if (n > 9999)
            return VFW_E_DUPLICATE_NAME;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, " %04d", n);
        unique = base;
        for (const char* c = suffix; *c; ++c)
            unique.push_back(char16_t(*c));
        // Only a name the caller gave counts as a duplicate; our own choice is just numbered.
        if (name && *name)
            result = VFW_S_DUPLICATE_NAME;
    }
    HRESULT hr = filter->JoinFilterGraph(this, unique.c_str());
    if (FAILED(hr))
        return hr;
    filter->SetSyncSource(clock_);
    filters_.push_back(Entry{ComPtr<IBaseFilter>(filter), unique});
    return result;
}

STDMETHODIMP CFilterGraph::RemoveFilter(IBaseFilter* filter) {
    if (!filter)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    auto it = std::find_if(filters_.begin(), filters_.end(), [&](const Entry& e) { return e.filter.Get() == filter; });
    if (it == filters_.end())
        return VFW_E_NOT_FOUND;
    ComPtr<IBaseFilter> keep = it->filter;
    keep->Stop();
    for (ComPtr<IPin>& p : PinsOf(keep)) {
        ComPtr<IPin> peer;
        if (p->ConnectedTo(&peer) == S_OK && peer)
            peer->Disconnect();
        p->Disconnect();
    }
    keep->JoinFilterGraph(nullptr, nullptr);
    filters_.erase(it);
    return S_OK;
}

STDMETHODIMP CFilterGraph::EnumFilters(IEnumFilters** out) {
    if (!out)
        return E_POINTER;
    std::vector<ComPtr<IBaseFilter>> list;
    {
        std::lock_guard lock(graphLock_);
        for (auto it = filters_.rbegin(); it != filters_.rend(); ++it)
            list.push_back(it->filter);
    }
    auto e = core::MakeCom<CEnumFilters>(std::move(list));
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

STDMETHODIMP CFilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter) {
    if (!name || !filter)
        return E_POINTER;
    *filter = nullptr;
    std::lock_guard lock(graphLock_);
    for (Entry& e : filters_)
        if (e.name == name)
            return e.filter.CopyTo(filter);
    return VFW_E_NOT_FOUND;
}

// ---- connections ------------------------------------------------------------------------------

STDMETHODIMP CFilterGraph::ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* mt) {
    if (!out || !in)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    if (state_ != State_Stopped)
        return VFW_E_NOT_STOPPED;
    ComPtr<IBaseFilter> fo = FilterOf(out), fi = FilterOf(in);
    if (!InGraph(fo) || !InGraph(fi))
        return VFW_E_NOT_IN_GRAPH;
    if (fo.Get() == fi.Get())
        return VFW_E_CIRCULAR_GRAPH;
    if (DirectionOf(out) != PINDIR_OUTPUT || DirectionOf(in) != PINDIR_INPUT)
        return VFW_E_INVALID_DIRECTION;
    return out->Connect(in, mt);
}

STDMETHODIMP CFilterGraph::Reconnect(IPin*) { return E_NOTIMPL; }

STDMETHODIMP CFilterGraph::Disconnect(IPin* pin) {
    if (!pin)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    return pin->Disconnect();
}

HRESULT CFilterGraph::ConnectVia(IPin* out, IPin* in, int depth, std::vector<CLSID>& chain) {
    HRESULT direct = ConnectDirect(out, in, nullptr);
    if (SUCCEEDED(direct))
        return direct;
    if (direct == VFW_E_ALREADY_CONNECTED || direct == VFW_E_NOT_STOPPED || direct == VFW_E_NOT_IN_GRAPH ||
        direct == VFW_E_INVALID_DIRECTION)
        return direct;
    if (depth >= kMaxConnectDepth)
        return VFW_E_CANNOT_CONNECT;
    // Never insert a filter of a class already on this path (no cycles, no endless recursion).
    std::vector<CLSID> exclude = chain;
    exclude.push_back(ClassOf(FilterOf(out)));
    exclude.push_back(ClassOf(FilterOf(in)));
    for (const RegisteredFilter& c : Candidates(out, exclude, false)) {
        ComPtr<IBaseFilter> f;
        if (FAILED(CreateFilter(c.clsid, &f)) || !f)
            continue;
        if (FAILED(AddFilter(f, nullptr)))
            continue;
        bool done = false;
        for (ComPtr<IPin>& fin : PinsOf(f)) {
            if (DirectionOf(fin) != PINDIR_INPUT || IsConnected(fin))
                continue;
            if (FAILED(out->Connect(fin, nullptr)))
                continue;
            chain.push_back(c.clsid);
            for (ComPtr<IPin>& fout : PinsOf(f)) {
                if (DirectionOf(fout) != PINDIR_OUTPUT || IsConnected(fout))
                    continue;
                if (SUCCEEDED(ConnectVia(fout, in, depth + 1, chain))) {
                    done = true;
                    break;
                }
            }
            chain.pop_back();
            if (done)
                break;
            out->Disconnect();
            fin->Disconnect();
        }
        if (done)
            return S_OK;
        RemoveFilter(f);
    }
    return VFW_E_CANNOT_CONNECT;
}

STDMETHODIMP CFilterGraph::Connect(IPin* out, IPin* in) {
    if (!out || !in)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    std::vector<CLSID> chain;
    return ConnectVia(out, in, 0, chain);
}

HRESULT CFilterGraph::RenderVia(IPin* out, int depth, std::vector<CLSID>& chain) {
    if (IsConnected(out))
        return VFW_E_ALREADY_CONNECTED;
    if (depth >= kMaxConnectDepth)
        return VFW_E_CANNOT_RENDER;
    std::vector<CLSID> exclude = chain;
    exclude.push_back(ClassOf(FilterOf(out)));
    for (const RegisteredFilter& c : Candidates(out, exclude, false)) {
        ComPtr<IBaseFilter> f;
        if (FAILED(CreateFilter(c.clsid, &f)) || !f)
            continue;
        if (FAILED(AddFilter(f, nullptr)))
            continue;
        bool done = false;
        for (ComPtr<IPin>& fin : PinsOf(f)) {
            if (DirectionOf(fin) != PINDIR_INPUT || IsConnected(fin))
                continue;
            if (FAILED(out->Connect(fin, nullptr)))
                continue;
            chain.push_back(c.clsid);
            bool anyOutput = false, anyRendered = false;
            for (ComPtr<IPin>& fout : PinsOf(f)) {
                if (DirectionOf(fout) != PINDIR_OUTPUT)
                    continue;
                anyOutput = true;
                if (SUCCEEDED(RenderVia(fout, depth + 1, chain)))
                    anyRendered = true;
            }
            chain.pop_back();
            done = !anyOutput || anyRendered;
            if (done)
                break;
            out->Disconnect();
            fin->Disconnect();
        }
        if (done)
            return S_OK;
        RemoveFilter(f);
    }
    return VFW_E_CANNOT_RENDER;
}

STDMETHODIMP CFilterGraph::Render(IPin* out) {
    if (!out)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    if (state_ != State_Stopped)
        return VFW_E_NOT_STOPPED;
    std::vector<CLSID> chain;
    return RenderVia(out, 0, chain);
}

STDMETHODIMP CFilterGraph::AddSourceFilter(LPCWSTR file, LPCWSTR filterName, IBaseFilter** filter) {
    if (!file)
        return E_POINTER;
    if (filter)
        *filter = nullptr;
    std::lock_guard lock(graphLock_);
    ComPtr<IBaseFilter> f;
    HRESULT hr = CreateFilter(CLSID_AsyncReader, &f);
    if (FAILED(hr))
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    ComPtr<IFileSourceFilter> load = f.As<IFileSourceFilter>();
    if (!load)
        return E_NOINTERFACE;
    hr = load->Load(file, nullptr);
    if (FAILED(hr))
        return hr;
    hr = AddFilter(f, filterName && *filterName ? filterName : file);
    if (FAILED(hr))
        return hr;
    if (filter)
        *filter = f.Detach();
    return S_OK;
}

STDMETHODIMP CFilterGraph::RenderFile(LPCWSTR file, LPCWSTR) {
    if (!file)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    ComPtr<IBaseFilter> src;
    HRESULT hr = AddSourceFilter(file, nullptr, &src);
    if (FAILED(hr))
        return hr;
    int outputs = 0, rendered = 0;
    HRESULT first = S_OK;
    for (ComPtr<IPin>& p : PinsOf(src)) {
        if (DirectionOf(p) != PINDIR_OUTPUT)
            continue;
        ++outputs;
        HRESULT r = Render(p);
        if (SUCCEEDED(r))
            ++rendered;
        else if (SUCCEEDED(first))
            first = r;
    }
    if (rendered == 0) {
        RemoveFilter(src);
        return FAILED(first) ? first : VFW_E_CANNOT_RENDER;
    }
    return rendered < outputs ? VFW_S_PARTIAL_RENDER : S_OK;
}

STDMETHODIMP CFilterGraph::RenderFile(BSTR fileName) { return RenderFile(static_cast<LPCWSTR>(fileName), nullptr); }

STDMETHODIMP CFilterGraph::AddSourceFilter(BSTR fileName, IUnknown** filter) {
    IBaseFilter* f = nullptr;
    HRESULT hr = AddSourceFilter(static_cast<LPCWSTR>(fileName), nullptr, &f);
    if (filter)
        *filter = f;
    else if (f)
        f->Release();
    return hr;
}

// ---- running ----------------------------------------------------------------------------------

std::vector<ComPtr<IBaseFilter>> CFilterGraph::DownstreamFirst() {
    std::vector<ComPtr<IBaseFilter>> order;
    std::set<IBaseFilter*> visited;
    std::function<void(IBaseFilter*)> visit = [&](IBaseFilter* f) {
        if (!visited.insert(f).second)
            return;
        for (ComPtr<IPin>& p : PinsOf(f)) {
            if (DirectionOf(p) != PINDIR_OUTPUT)
                continue;
            ComPtr<IPin> peer;
            if (p->ConnectedTo(&peer) == S_OK && peer) {
                ComPtr<IBaseFilter> d = FilterOf(peer);
                if (d && InGraph(d))
                    visit(d);
            }
        }
        order.emplace_back(f);
    };
    for (Entry& e : filters_)
        visit(e.filter);
    return order;
}

bool CFilterGraph::IsRenderer(IBaseFilter* f, bool requireConnectedInput) {
    bool renderer = false;
    if (auto flags = ComPtr<IBaseFilter>(f).As<IAMFilterMiscFlags>())
        renderer = (flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER) != 0;
    bool anyInput = false, anyOutput = false, connectedInput = false;
    for (ComPtr<IPin>& p : PinsOf(f)) {
        if (DirectionOf(p) == PINDIR_INPUT) {
            anyInput = true;
            connectedInput = connectedInput || IsConnected(p);
        } else {
            anyOutput = true;
        }
    }
    if (!renderer)
        renderer = anyInput && !anyOutput;
    return renderer && (!requireConnectedInput || connectedInput);
}

HRESULT CFilterGraph::SetSyncSourceLocked(IReferenceClock* clock) {
    clock_ = clock;
    for (Entry& e : filters_)
        e.filter->SetSyncSource(clock);
    return S_OK;
}

ComPtr<IReferenceClock> CFilterGraph::DefaultClock() {
    for (Entry& e : filters_) {
        if (!IsRenderer(e.filter, true))
            continue;
        ComPtr<IReferenceClock> own;
        if (SUCCEEDED(e.filter->QueryInterface(IID_IReferenceClock, own.GetVoidAddress())) && own)
            return own;
    }
    return CSystemClock::Create();
}

STDMETHODIMP CFilterGraph::SetDefaultSyncSource() {
    std::lock_guard lock(graphLock_);
    if (state_ != State_Stopped)
        return VFW_E_NOT_STOPPED;
    clockChosen_ = true;
    return SetSyncSourceLocked(DefaultClock());
}

HRESULT CFilterGraph::PauseLocked() {
    // Where the stream time stands, so that running again goes on from there.
    if (state_ == State_Running && clock_ && SUCCEEDED(clock_->GetTime(&pausedAt_)))
        pausedAt_ = std::max<REFERENCE_TIME>(pausedAt_, runStart_);
    if (state_ == State_Stopped) {
        if (!clockChosen_) {
            clockChosen_ = true;
            SetSyncSourceLocked(DefaultClock());
        }
        std::set<const void*> renderers;
        for (Entry& e : filters_)
            if (IsRenderer(e.filter, true))
                renderers.insert(static_cast<const void*>(e.filter.Get()));
        events_.StartRun(std::move(renderers));
    }
    for (ComPtr<IBaseFilter>& f : DownstreamFirst()) {
        HRESULT hr = f->Pause();
        if (FAILED(hr)) {
            StopLocked();
            return hr;
        }
    }
    state_ = State_Paused;
    return S_OK;
}

HRESULT CFilterGraph::RunLocked(REFERENCE_TIME tStart, bool haveStart) {
    if (state_ == State_Running)
        return S_OK;
    if (state_ == State_Stopped) {
        HRESULT hr = PauseLocked();
        if (FAILED(hr))
            return hr;
    }
    if (!haveStart) {
        tStart = 0;
        if (clock_) {
            REFERENCE_TIME now = 0;
            if (SUCCEEDED(clock_->GetTime(&now)))
                tStart = now + 100000; // 10 ms for the filters to get going
            // A graph paused after running resumes at the stream time it was paused at.
            if (resumable_)
                tStart -= pausedAt_ - runStart_;
        }
    }
    for (ComPtr<IBaseFilter>& f : DownstreamFirst()) {
        HRESULT hr = f->Run(tStart);
        if (FAILED(hr)) {
            StopLocked();
            return hr;
        }
    }
    state_ = State_Running;
    runStart_ = tStart;
    resumable_ = true;
    return S_OK;
}

HRESULT CFilterGraph::StopLocked() {
    resumable_ = false;
    HRESULT result = S_OK;
    for (ComPtr<IBaseFilter>& f : DownstreamFirst()) {
        HRESULT hr = f->Stop();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    state_ = State_Stopped;
    return result;
}

STDMETHODIMP CFilterGraph::Run() {
    std::lock_guard lock(graphLock_);
    return RunLocked(0, false);
}

STDMETHODIMP CFilterGraph::Run(REFERENCE_TIME tStart) {
    std::lock_guard lock(graphLock_);
    return RunLocked(tStart, true);
}

STDMETHODIMP CFilterGraph::Pause() {
    std::lock_guard lock(graphLock_);
    return PauseLocked();
}

STDMETHODIMP CFilterGraph::Stop() {
    std::lock_guard lock(graphLock_);
    return StopLocked();
}

STDMETHODIMP CFilterGraph::StopWhenReady() {
    // Paused first, so that every filter has cued its data (a renderer its first sample); once
    // they all say so, or after a bounded wait, the graph stops.
    {
        std::lock_guard lock(graphLock_);
        if (state_ == State_Stopped || state_ == State_Running) {
            if (HRESULT hr = PauseLocked(); FAILED(hr))
                return hr;
        }
    }
    FILTER_STATE ignored = State_Stopped;
    GetState(DWORD(10'000), &ignored);
    return Stop();
}

STDMETHODIMP CFilterGraph::GetState(LONG msTimeout, OAFilterState* state) {
    if (!state)
        return E_POINTER;
    FILTER_STATE s = State_Stopped;
    HRESULT hr = GetState(DWORD(msTimeout), &s);
    *state = OAFilterState(s);
    return hr;
}

STDMETHODIMP CFilterGraph::GetState(DWORD msTimeout, FILTER_STATE* state) {
    if (!state)
        return E_POINTER;
    std::vector<ComPtr<IBaseFilter>> filters;
    {
        std::lock_guard lock(graphLock_);
        *state = state_;
        for (Entry& e : filters_)
            filters.push_back(e.filter);
    }
    // A transition is complete when every filter has completed it: each is asked with what is
    // left of the timeout (INFINITE waits as long as it takes), without the graph lock held.
    constexpr DWORD kInfinite = 0xFFFFFFFF;
    const auto start = std::chrono::steady_clock::now();
    HRESULT result = S_OK;
    for (ComPtr<IBaseFilter>& f : filters) {
        DWORD left = msTimeout;
        if (msTimeout != kInfinite) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            left = spent >= msTimeout ? 0 : DWORD(msTimeout - spent);
        }
        FILTER_STATE fs = State_Stopped;
        HRESULT hr = f->GetState(left, &fs);
        if (hr == VFW_S_STATE_INTERMEDIATE)
            return VFW_S_STATE_INTERMEDIATE;
        if (hr == VFW_S_CANT_CUE)
            result = VFW_S_CANT_CUE;
    }
    return result;
}

STDMETHODIMP CFilterGraph::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_FilterGraph;
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetSyncSource(IReferenceClock* clock) {
    std::lock_guard lock(graphLock_);
    if (state_ != State_Stopped)
        return VFW_E_NOT_STOPPED;
    clockChosen_ = true;
    return SetSyncSourceLocked(clock);
}

STDMETHODIMP CFilterGraph::GetSyncSource(IReferenceClock** clock) {
    if (!clock)
        return E_POINTER;
    std::lock_guard lock(graphLock_);
    return clock_.CopyTo(clock);
}

// ---- events -----------------------------------------------------------------------------------

STDMETHODIMP CFilterGraph::Notify(long code, LONG_PTR param1, LONG_PTR param2) {
    events_.Notify(code, param1, param2);
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long msTimeout) {
    return events_.Get(code, param1, param2, msTimeout);
}

STDMETHODIMP CFilterGraph::WaitForCompletion(long msTimeout, long* code) { return events_.WaitForCompletion(msTimeout, code); }

STDMETHODIMP CFilterGraph::FreeEventParams(long, LONG_PTR, LONG_PTR) { return S_OK; }

STDMETHODIMP CFilterGraph::SetNotifyWindow(OAHWND hwnd, long message, LONG_PTR instance) {
    events_.SetNotify(hwnd, message, instance);
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetNotifyFlags(long flags) {
    notifyFlags_ = flags;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetNotifyFlags(long* flags) {
    if (!flags)
        return E_POINTER;
    *flags = notifyFlags_;
    return S_OK;
}

// ---- seeking ----------------------------------------------------------------------------------

std::vector<ComPtr<IMediaSeeking>> CFilterGraph::RendererSeeking() {
    std::lock_guard lock(graphLock_);
    std::vector<ComPtr<IMediaSeeking>> list;
    for (Entry& e : filters_) {
        if (!IsRenderer(e.filter, true))
            continue;
        if (auto s = e.filter.As<IMediaSeeking>())
            list.push_back(s);
    }
    return list;
}

STDMETHODIMP CFilterGraph::GetCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    *caps = 0;
    bool any = false;
    DWORD all = ~DWORD(0);
    for (auto& s : RendererSeeking()) {
        DWORD c = 0;
        if (SUCCEEDED(s->GetCapabilities(&c))) {
            all &= c;
            any = true;
        }
    }
    if (!any)
        return E_NOTIMPL;
    *caps = all;
    return S_OK;
}

STDMETHODIMP CFilterGraph::CheckCapabilities(DWORD* caps) {
    if (!caps)
        return E_POINTER;
    DWORD have = 0;
    HRESULT hr = GetCapabilities(&have);
    if (FAILED(hr))
        return hr;
    DWORD asked = *caps;
    *caps &= have;
    return *caps == asked ? S_OK : (*caps ? S_FALSE : E_FAIL);
}

STDMETHODIMP CFilterGraph::IsFormatSupported(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CFilterGraph::QueryPreferredFormat(GUID* format) {
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetTimeFormat(GUID* format) { return QueryPreferredFormat(format); }

STDMETHODIMP CFilterGraph::IsUsingTimeFormat(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CFilterGraph::SetTimeFormat(const GUID* format) {
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

namespace {
// One position over all renderers that report it: the latest of them, or the earliest when
// `earliest` is set. E_NOTIMPL when no renderer reports it; *out is untouched then.
template <typename Get>
HRESULT CombinedPosition(const std::vector<ComPtr<IMediaSeeking>>& list, bool earliest, LONGLONG* out,
                         Get get) {
    bool any = false;
    LONGLONG best = 0;
    for (auto& s : list) {
        LONGLONG v = 0;
        if (SUCCEEDED(get(s.Get(), &v))) {
            best = !any ? v : (earliest ? std::min(best, v) : std::max(best, v));
            any = true;
        }
    }
    if (!any)
        return E_NOTIMPL;
    *out = best;
    return S_OK;
}
} // namespace

STDMETHODIMP CFilterGraph::GetDuration(LONGLONG* duration) {
    if (!duration)
        return E_POINTER;
    return CombinedPosition(RendererSeeking(), false, duration,
                            [](IMediaSeeking* s, LONGLONG* v) { return s->GetDuration(v); });
}

STDMETHODIMP CFilterGraph::GetStopPosition(LONGLONG* stop) {
    if (!stop)
        return E_POINTER;
    return CombinedPosition(RendererSeeking(), false, stop,
                            [](IMediaSeeking* s, LONGLONG* v) { return s->GetStopPosition(v); });
}

STDMETHODIMP CFilterGraph::GetCurrentPosition(LONGLONG* current) {
    if (!current)
        return E_POINTER;
    return CombinedPosition(RendererSeeking(), true, current,
                            [](IMediaSeeking* s, LONGLONG* v) { return s->GetCurrentPosition(v); });
}

STDMETHODIMP CFilterGraph::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source, const GUID* sourceFormat) {
    if (!target)
        return E_POINTER;
    bool tOk = !targetFormat || *targetFormat == TIME_FORMAT_MEDIA_TIME;
    bool sOk = !sourceFormat || *sourceFormat == TIME_FORMAT_MEDIA_TIME;
    if (!tOk || !sOk)
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
    auto list = RendererSeeking();
    if (list.empty())
        return E_NOTIMPL;
    // The sources take a new position while stopped: a running or paused graph is stopped for the
    // seek and brought back to its state, its stream time starting again from the new position.
    std::unique_lock lock(graphLock_, std::defer_lock);
    FILTER_STATE resume = State_Stopped;
    if (current && (currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning) {
        lock.lock();
        resume = state_;
        if (resume != State_Stopped) {
            StopLocked();
            // What the streams reported while being stopped for the seek (a downstream filter
            // refusing samples once stopped) belongs to the run that was left.
            events_.DiscardQueued();
        }
    }
    struct Resume {
        CFilterGraph* graph;
        FILTER_STATE state;
        ~Resume() {
            if (state == State_Stopped || FAILED(graph->PauseLocked()))
                return;
            if (state == State_Running) {
                // Running again once the renderers have their first samples (bounded), so the
                // pictures at the new position are not late from the start.
                FILTER_STATE ignored = State_Paused;
                graph->GetState(DWORD(kCueWaitMs), &ignored);
                graph->RunLocked(0, false);
            }
        }
    } resumeAfter{this, resume};
    HRESULT result = S_OK;
    for (auto& s : list) {
        LONGLONG c = current ? *current : 0, e = stop ? *stop : 0;
        HRESULT hr = s->SetPositions(current ? &c : nullptr, currentFlags, stop ? &e : nullptr, stopFlags);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    return result;
}

STDMETHODIMP CFilterGraph::GetPositions(LONGLONG* current, LONGLONG* stop) {
    HRESULT hr = S_OK;
    if (current)
        hr = GetCurrentPosition(current);
    if (SUCCEEDED(hr) && stop)
        hr = GetStopPosition(stop);
    return hr;
}

STDMETHODIMP CFilterGraph::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
    for (auto& s : RendererSeeking())
        if (SUCCEEDED(s->GetAvailable(earliest, latest)))
            return S_OK;
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::SetRate(double rate) {
    if (rate <= 0)
        return E_INVALIDARG;
    auto list = RendererSeeking();
    if (list.empty())
        return E_NOTIMPL;
    for (auto& s : list) {
        HRESULT hr = s->SetRate(rate);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetRate(double* rate) {
    if (!rate)
        return E_POINTER;
    for (auto& s : RendererSeeking())
        if (SUCCEEDED(s->GetRate(rate)))
            return S_OK;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetPreroll(LONGLONG* preroll) {
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

} // namespace mg
