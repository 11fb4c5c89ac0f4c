// Test doubles for the codec filter tests: a file source (asynchronous reader over a local
// file), a file writer taking positioned writes, a counting sink with a chosen class identifier,
// and a minimal graph that collects events and runs its filters without a clock.
#pragma once

#include "ByteSink.h"
#include "ByteSource.h"

#include "mediagraph/MediaGraph.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace codecs::test {

class FileStream final : public mg::CAsyncStream {
public:
    HRESULT Open(const std::string& path) { return file_.Open(path); }
    HRESULT Read(LONGLONG position, LONG length, BYTE* buffer, LONG* read) override;
    HRESULT Size(LONGLONG* total, LONGLONG* available) override;

private:
    FileByteSource file_;
};

struct StreamHolder {
    FileStream stream;
};

class CTestFileSource final : private StreamHolder, public mg::CAsyncReader {
public:
    CTestFileSource();
    HRESULT Load(const std::string& path);
};

class CTestFileWriter final : public mg::CBaseRenderer {
public:
    explicit CTestFileWriter(std::string path);
    HRESULT CheckMediaType(const mg::CMediaType& mt) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    bool UsesClock() override { return false; }
    std::atomic<bool> failWrites{false};

private:
    std::string path_;
    FileByteSink sink_;
};

class CCountingSink final : public mg::CBaseRenderer {
public:
    explicit CCountingSink(REFCLSID clsid);
    HRESULT CheckMediaType(const mg::CMediaType&) override { return S_OK; }
    HRESULT DoRenderSample(IMediaSample*) override {
        ++samples;
        return S_OK;
    }
    bool UsesClock() override { return false; }
    std::atomic<int> samples{0};
};

class CTestGraph final : public core::ComObject<IFilterGraph, IMediaEventSink> {
public:
    ~CTestGraph() override;
    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    STDMETHODIMP RemoveFilter(IBaseFilter*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    STDMETHODIMP FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    STDMETHODIMP ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* mt) override {
        return out->Connect(in, mt);
    }
    STDMETHODIMP Reconnect(IPin*) override { return E_NOTIMPL; }
    STDMETHODIMP Disconnect(IPin* pin) override { return pin->Disconnect(); }
    STDMETHODIMP SetDefaultSyncSource() override { return S_OK; }
    STDMETHODIMP Notify(long code, LONG_PTR p1, LONG_PTR p2) override;

    // Connects filter a's pin `out` to filter b's pin `in` (by identifier).
    HRESULT Connect(IBaseFilter* a, const char16_t* out, IBaseFilter* b, const char16_t* in);
    // Pauses (sinks first), runs, and waits for EC_COMPLETE from every sink or the first
    // EC_ERRORABORT; returns the event code (0 on timeout) and its HRESULT. Stops afterwards.
    long RunToEnd(int sinks, HRESULT* hr, std::chrono::seconds timeout = std::chrono::seconds(60));
    HRESULT Pause();
    HRESULT Run();
    HRESULT Stop();

private:
    std::vector<ComPtr<IBaseFilter>> filters_;
    std::mutex lock_;
    std::condition_variable cv_;
    std::vector<std::pair<long, LONG_PTR>> events_;
};

ComPtr<IPin> FindPin(IBaseFilter* f, const char16_t* id);

} // namespace codecs::test
