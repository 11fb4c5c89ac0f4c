// Stand-ins of the recording tests: a recorder that hands out blocks of a constant value (or fails
// to start, or takes `hang` for each read, or holds a read until released), and a device that
// counts the blocks it is given.
#pragma once

#include "Record.h"

#include "NoDispatch.h"

#include "core/ComObject.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace recordtest {

class StubRecorder final : public core::ComObject<IAudioRecorder, IAudioBuffer> {
public:
    AUDIOENGINE_NO_DISPATCH
    float value = 0.5f;
    bool failStart = false;
    std::chrono::milliseconds hang{0};
    std::atomic<bool> held{false};    // a read waits while this is set
    std::atomic<bool>* gone = nullptr; // set when the last reference goes
    short channels = 2;
    std::atomic<bool> reading{false};
    ~StubRecorder() override {
        if (gone)
            *gone = true;
    }
    STDMETHODIMP SetFormat(long, short c, short) override {
        channels = c;
        return S_OK;
    }
    STDMETHODIMP SelectInput(long) override { return S_OK; }
    STDMETHODIMP ReadBlock(long, long, SAFEARRAY** block) override {
        reading = true;
        std::this_thread::sleep_for(hang.count() ? hang : std::chrono::milliseconds(1));
        while (held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        LONG hi = -1;
        SafeArrayGetUBound(*block, 1, &hi);
        void* data = nullptr;
        SafeArrayAccessData(*block, &data);
        float* v = static_cast<float*>(data);
        for (LONG i = 0; i <= hi; ++i)
            v[i] = (channels == 2 && i % 2) ? value / 4 : value;
        SafeArrayUnaccessData(*block);
        return S_OK;
    }
    STDMETHODIMP GetFormat(long*, short*) override { return E_NOTIMPL; }
    STDMETHODIMP GetLength(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP StartCapture() override { return failStart ? E_FAIL : S_OK; }
    STDMETHODIMP StopCapture() override { return S_OK; }
};

class CollectingDevice final : public core::ComObject<IAudioDevice> {
public:
    AUDIOENGINE_NO_DISPATCH
    std::atomic<long> blocks{0};
    std::atomic<bool> started{false}, stopped{false};
    STDMETHODIMP TakeBlock(SAFEARRAY*) override {
        ++blocks;
        return S_OK;
    }
    STDMETHODIMP Start() override {
        started = true;
        return S_OK;
    }
    STDMETHODIMP Stop() override {
        stopped = true;
        return S_OK;
    }
    STDMETHODIMP SetFormat(long, short) override { return S_OK; }
};

// The recorder factory of a session that hands out `r`.
inline auto Maker(ComPtr<StubRecorder> r) {
    return [r](IAudioRecorder** out) {
        *out = r.Get();
        (*out)->AddRef();
        return S_OK;
    };
}

// Waits at most 5 s for `done`.
inline void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace recordtest
