// Test doubles of the codec filter tests.
#include "TestGraph.h"

namespace codecs::test {

namespace {
constexpr CLSID kTestSourceClsid = MakeGuid("{0E1F7A52-3C4D-4B6A-9E8F-1A2B3C4D5E60}");
constexpr CLSID kTestWriterClsid = MakeGuid("{0E1F7A52-3C4D-4B6A-9E8F-1A2B3C4D5E61}");
} // namespace

HRESULT FileStream::Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) {
    std::size_t got = 0;
    HRESULT hr = file_.ReadAt(position, buffer, std::size_t(length), &got);
    if (read)
        *read = LONG(got);
    return FAILED(hr) ? hr : LONG(got) == length ? S_OK : S_FALSE;
}

HRESULT FileStream::Size(LONGLONG* total, LONGLONG* available) {
    if (total)
        *total = file_.Length();
    if (available)
        *available = file_.Length();
    return S_OK;
}

CTestFileSource::CTestFileSource() : mg::CAsyncReader(u"File Source", kTestSourceClsid, &stream) {}

HRESULT CTestFileSource::Load(const std::string& path) {
    HRESULT hr = stream.Open(path);
    if (SUCCEEDED(hr))
        SetStreamType(mg::CMediaType(MEDIATYPE_Stream, GUID_NULL));
    return hr;
}

CTestFileWriter::CTestFileWriter(std::string path)
    : mg::CBaseRenderer(u"File Writer", kTestWriterClsid, u"in", u"in"), path_(std::move(path)) {}

HRESULT CTestFileWriter::CheckMediaType(const mg::CMediaType& mt) {
    return mt.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTestFileWriter::OnStartStreaming() {
    return sink_.Open(path_);
}
HRESULT CTestFileWriter::OnStopStreaming() {
    return sink_.Close();
}

HRESULT CTestFileWriter::DoRenderSample(IMediaSample* sample) {
    if (failWrites)
        return STG_E_MEDIUMFULL;
    REFERENCE_TIME start = 0, stop = 0;
    if (FAILED(sample->GetTime(&start, &stop)))
        return E_INVALIDARG;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    return sink_.WriteAt(start, data, std::size_t(sample->GetActualDataLength()));
}

CCountingSink::CCountingSink(REFCLSID clsid) : mg::CBaseRenderer(u"Sink", clsid, u"In", u"In") {}

CTestGraph::~CTestGraph() {
    Stop();
    // Connected pins hold their peers: disconnecting breaks the cycles, as a graph's teardown does.
    for (auto& f : filters_) {
        ComPtr<IEnumPins> pins;
        if (FAILED(f->EnumPins(pins.GetAddressOf())))
            continue;
        IPin* pin = nullptr;
        ULONG got = 0;
        while (pins->Next(1, &pin, &got) == S_OK && got == 1) {
            ComPtr<IPin> peer;
            if (SUCCEEDED(pin->ConnectedTo(peer.GetAddressOf())) && peer)
                peer->Disconnect();
            pin->Disconnect();
            pin->Release();
        }
    }
    for (auto& f : filters_)
        f->JoinFilterGraph(nullptr, nullptr);
}

STDMETHODIMP CTestGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
    filters_.emplace_back(filter);
    return filter->JoinFilterGraph(this, name);
}

STDMETHODIMP CTestGraph::Notify(long code, LONG_PTR p1, LONG_PTR) {
    std::lock_guard lock(lock_);
    events_.emplace_back(code, p1);
    cv_.notify_all();
    return S_OK;
}

ComPtr<IPin> FindPin(IBaseFilter* f, const char16_t* id) {
    ComPtr<IPin> pin;
    f->FindPin(id, pin.GetAddressOf());
    return pin;
}

HRESULT CTestGraph::Connect(IBaseFilter* a, const char16_t* out, IBaseFilter* b, const char16_t* in) {
    ComPtr<IPin> o = FindPin(a, out), i = FindPin(b, in);
    if (!o || !i)
        return VFW_E_NOT_FOUND;
    return o->Connect(i, nullptr);
}

HRESULT CTestGraph::Pause() {
    for (auto it = filters_.rbegin(); it != filters_.rend(); ++it)
        if (HRESULT hr = (*it)->Pause(); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT CTestGraph::Run() {
    for (auto it = filters_.rbegin(); it != filters_.rend(); ++it)
        if (HRESULT hr = (*it)->Run(0); FAILED(hr))
            return hr;
    return S_OK;
}

HRESULT CTestGraph::Stop() {
    for (auto& f : filters_)
        f->Stop();
    return S_OK;
}

long CTestGraph::RunToEnd(int sinks, HRESULT* hr, std::chrono::seconds timeout) {
    *hr = S_OK;
    if (HRESULT r = Pause(); FAILED(r)) {
        *hr = r;
        Stop();
        return -1;
    }
    Run();
    long result = 0;
    {
        std::unique_lock lock(lock_);
        cv_.wait_for(lock, timeout, [&] {
            int complete = 0;
            for (auto& [code, p1] : events_) {
                if (code == EC_ERRORABORT) {
                    result = EC_ERRORABORT;
                    *hr = HRESULT(p1);
                    return true;
                }
                if (code == EC_COMPLETE)
                    ++complete;
            }
            if (complete >= sinks) {
                result = EC_COMPLETE;
                return true;
            }
            return false;
        });
    }
    Stop();
    return result;
}

} // namespace codecs::test
