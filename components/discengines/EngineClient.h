// What the engines' callers share: the job slots common to IDiscAuthor and IAudioCdBurner (7 to
// 9) behind one set of functions that keeps the engine alive, waiting for a job's end, and the
// burner list read through the slots, each name split into its drive identifier.
#pragma once

#include "IDiscEngines.h"

#include "core/Automation.h"
#include "core/ComPtr.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace discengines {

struct EngineJobSlots {
    std::function<HRESULT(float*, float*, BSTR*, VARIANT_BOOL*)> getProgress;
    std::function<HRESULT(VARIANT_BOOL*, BSTR*)> getResult;
    std::function<HRESULT()> cancel;
};

template <typename Engine> EngineJobSlots JobSlotsOf(Engine* engine) {
    ComPtr<Engine> held(engine);
    return {[held](float* t, float* c, BSTR* s, VARIANT_BOOL* d) { return held->GetProgress(t, c, s, d); },
            [held](VARIANT_BOOL* f, BSTR* m) { return held->GetResult(f, m); },
            [held] { return held->Cancel(); }};
}

// Polls the engine's running job every `interval` until it reports done (or stops answering).
template <typename Engine> void WaitForJobEnd(Engine* engine, std::chrono::milliseconds interval) {
    for (;;) {
        float total = 0, current = 0;
        BSTR status = nullptr;
        VARIANT_BOOL done = VARIANT_TRUE;
        const HRESULT hr = engine->GetProgress(&total, &current, &status, &done);
        SysFreeString(status);
        if (FAILED(hr) || done)
            return;
        std::this_thread::sleep_for(interval);
    }
}

struct BurnerItem {
    std::string id;
    std::string name;
};

// A burner's name begins with its drive: "/dev/sr0 (vendor model)" gives "/dev/sr0".
std::string DriveOfBurnerName(const std::string& name);

template <typename Engine> std::vector<BurnerItem> ReadBurnerItems(Engine* engine) {
    std::vector<BurnerItem> items;
    SHORT count = 0;
    if (!engine || FAILED(engine->GetBurnerCount(&count)))
        return items;
    for (int i = 0; i < count; ++i) {
        BSTR name = nullptr;
        if (FAILED(engine->GetBurnerName(i, &name)))
            continue;
        const std::string text = core::BstrToUtf8(name);
        SysFreeString(name);
        items.push_back({DriveOfBurnerName(text), text});
    }
    return items;
}

} // namespace discengines
