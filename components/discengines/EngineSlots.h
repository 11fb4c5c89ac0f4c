// What the three engine classes share: the job slots (progress, result, cancel) over an
// EngineJob, the dispatch slots nobody calls, and the burner list read through the slots.
#pragma once

#include "DriveCatalog.h"
#include "EngineJob.h"
#include "IDiscEngines.h"

#include <mutex>
#include <vector>

namespace discengines {

// Refusal of a job while another runs.
inline constexpr HRESULT kEngineBusy = HRESULT_FROM_WIN32(170); // ERROR_BUSY

class EngineSlots {
public:
    HRESULT GetProgress(float* total, float* current, BSTR* status, VARIANT_BOOL* done);
    HRESULT GetResult(VARIANT_BOOL* failed, BSTR* message);
    HRESULT Cancel();
    // The list is read again on each count, so a drive plugged in since shows up.
    HRESULT GetBurnerCount(SHORT* count);
    HRESULT GetBurnerName(int index, BSTR* name);
    // The burner at `index` of the last list read (read now when none was).
    bool BurnerAt(int index, Burner& out);

    EngineJob& Job() { return job_; }

private:
    std::mutex lock_;
    std::vector<Burner> burners_;
    bool listed_ = false;
    EngineJob job_; // last: its destructor waits for the worker before the rest goes
};

} // namespace discengines

#define SUITE_DISC_DISPATCH_IMPL                                                                             \
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {                                                    \
        if (count)                                                                                           \
            *count = 0;                                                                                      \
        return E_NOTIMPL;                                                                                    \
    }                                                                                                        \
    STDMETHODIMP GetTypeInfo(UINT, ULONG, void**) override { return E_NOTIMPL; }                             \
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, ULONG, LONG*) override { return E_NOTIMPL; }         \
    STDMETHODIMP Invoke(LONG, REFIID, ULONG, WORD, void*, VARIANT*, void*, UINT*) override { return E_NOTIMPL; }

#define SUITE_DISC_JOB_IMPL(slots)                                                                           \
    STDMETHODIMP GetProgress(float* total, float* current, BSTR* status, VARIANT_BOOL* done) override {      \
        return slots.GetProgress(total, current, status, done);                                              \
    }                                                                                                        \
    STDMETHODIMP GetResult(VARIANT_BOOL* failed, BSTR* message) override { return slots.GetResult(failed, message); } \
    STDMETHODIMP Cancel() override { return slots.Cancel(); }                                                \
    STDMETHODIMP GetBurnerCount(SHORT* count) override { return slots.GetBurnerCount(count); }               \
    STDMETHODIMP GetBurnerName(int index, BSTR* name) override { return slots.GetBurnerName(index, name); }
