// Test doubles of the audio engine's host and device objects, and a renderer that keeps every
// byte and time stamp it receives.
#pragma once

#include "ReaderInterfaces.h"

#include <mutex>
#include <vector>

namespace readertest {

struct ITestHost : IAudioCoreHostCalls {
    static constexpr IID kIID = MakeGuid("7A11C0DE-0001-4000-8000-0000000000A1");
};
struct ITestDevice : IAudioCoreDeviceCalls {
    static constexpr IID kIID = MakeGuid("7A11C0DE-0002-4000-8000-0000000000A2");
};

// The host's audio: frame f, channel c.
inline float HostValue(LONGLONG f, int c) { return float((f % 1000) / 1000.0) * (c % 2 ? -0.5f : 0.5f) + 0.001f * float(c); }

class TestHost : public core::ComObject<ITestHost> {
public:
    long rate = 44100;
    short channels = 2;
    std::mutex m;
    std::vector<std::pair<LONGLONG, ULONG>> fills; // (first frame, floats)
    int starts = 0, stops = 0;

    STDMETHODIMP HostSlot1() override { return E_NOTIMPL; }
    STDMETHODIMP HostSlot2() override { return E_NOTIMPL; }
    STDMETHODIMP HostSlot3() override { return E_NOTIMPL; }
    STDMETHODIMP HostSlot4() override { return E_NOTIMPL; }
    STDMETHODIMP HostSlot7() override { return E_NOTIMPL; }
    STDMETHODIMP Fill(LONGLONG first, SAFEARRAY* block) override {
        void* p = nullptr;
        SafeArrayAccessData(block, &p);
        ULONG n = block->rgsabound[0].cElements;
        auto* f = static_cast<float*>(p);
        for (ULONG i = 0; i < n; ++i)
            f[i] = HostValue(first + LONGLONG(i / ULONG(channels)), int(i % ULONG(channels)));
        SafeArrayUnaccessData(block);
        std::lock_guard lock(m);
        fills.emplace_back(first, n);
        return S_OK;
    }
    STDMETHODIMP Format(long* r, short* c) override {
        *r = rate;
        *c = channels;
        return S_OK;
    }
    STDMETHODIMP Start() override {
        std::lock_guard lock(m);
        ++starts;
        return S_OK;
    }
    STDMETHODIMP Stop() override {
        std::lock_guard lock(m);
        ++stops;
        return S_OK;
    }
};

class TestDevice : public core::ComObject<ITestDevice> {
public:
    std::mutex m;
    std::vector<std::vector<float>> blocks;
    long rate = 0;
    short channels = 0;
    int starts = 0, stops = 0;

    STDMETHODIMP DeviceSlot1() override { return E_NOTIMPL; }
    STDMETHODIMP DeviceSlot2() override { return E_NOTIMPL; }
    STDMETHODIMP DeviceSlot3() override { return E_NOTIMPL; }
    STDMETHODIMP DeviceSlot4() override { return E_NOTIMPL; }
    STDMETHODIMP Block(SAFEARRAY* block) override {
        void* p = nullptr;
        SafeArrayAccessData(block, &p);
        auto* f = static_cast<float*>(p);
        std::vector<float> v(f, f + block->rgsabound[0].cElements);
        SafeArrayUnaccessData(block);
        std::lock_guard lock(m);
        blocks.push_back(std::move(v));
        return S_OK;
    }
    STDMETHODIMP Start() override {
        ++starts;
        return S_OK;
    }
    STDMETHODIMP Stop() override {
        ++stops;
        return S_OK;
    }
    STDMETHODIMP Format(long r, short c) override {
        rate = r;
        channels = c;
        return S_OK;
    }
};

inline constexpr CLSID CLSID_Collector = MakeGuid("7A11C0DE-0003-4000-8000-0000000000A3");

// Accepts every type; renders at once; keeps the bytes and the sample times.
class Collector : public mg::CBaseRenderer {
public:
    Collector() : CBaseRenderer(u"Collector", CLSID_Collector) {}
    HRESULT CheckMediaType(const mg::CMediaType&) override { return S_OK; }
    bool UsesClock() override { return false; }
    HRESULT DoRenderSample(IMediaSample* s) override {
        BYTE* p = nullptr;
        s->GetPointer(&p);
        long n = s->GetActualDataLength();
        REFERENCE_TIME t0 = 0, t1 = 0;
        s->GetTime(&t0, &t1);
        std::lock_guard lock(m);
        bytes.insert(bytes.end(), p, p + n);
        lengths.push_back(n);
        times.emplace_back(t0, t1);
        return S_OK;
    }
    std::mutex m;
    std::vector<BYTE> bytes;
    std::vector<long> lengths;
    std::vector<std::pair<REFERENCE_TIME, REFERENCE_TIME>> times;
};

// The pin with this identifier, with a reference.
inline ComPtr<IPin> Pin(IBaseFilter* f, const char16_t* id) {
    ComPtr<IPin> p;
    f->FindPin(id, &p);
    return p;
}

// Stops both filters and breaks every connection of them.
inline void StopAndDisconnect(std::initializer_list<IBaseFilter*> filters) {
    for (IBaseFilter* f : filters)
        f->Stop();
    for (IBaseFilter* f : filters) {
        ComPtr<IEnumPins> e;
        f->EnumPins(&e);
        ComPtr<IPin> p;
        while (e->Next(1, &p, nullptr) == S_OK)
            p->Disconnect();
    }
}

} // namespace readertest
