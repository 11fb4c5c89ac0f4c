// The engines' shared slots.
#include "EngineSlots.h"

namespace discengines {

HRESULT EngineSlots::GetProgress(float* total, float* current, BSTR* status, VARIANT_BOOL* done) {
    if (!total || !current || !status || !done)
        return E_POINTER;
    const JobSnapshot now = job_.Progress();
    *total = now.total;
    *current = now.current;
    *status = core::AllocBstrUtf8(now.status);
    *done = now.done ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT EngineSlots::GetResult(VARIANT_BOOL* failed, BSTR* message) {
    if (!failed || !message)
        return E_POINTER;
    const JobOutcome result = job_.Result();
    *failed = result.failed ? VARIANT_TRUE : VARIANT_FALSE;
    *message = core::AllocBstrUtf8(result.message);
    return S_OK;
}

HRESULT EngineSlots::Cancel() {
    job_.Cancel();
    return S_OK;
}

HRESULT EngineSlots::GetBurnerCount(SHORT* count) {
    if (!count)
        return E_POINTER;
    std::vector<Burner> burners = ListBurners();
    std::lock_guard<std::mutex> guard(lock_);
    burners_ = std::move(burners);
    listed_ = true;
    *count = SHORT(std::min<std::size_t>(burners_.size(), 0x7FFF));
    return S_OK;
}

HRESULT EngineSlots::GetBurnerName(int index, BSTR* name) {
    if (!name)
        return E_POINTER;
    *name = nullptr;
    Burner burner;
    if (!BurnerAt(index, burner))
        return E_INVALIDARG;
    *name = core::AllocBstrUtf8(burner.name);
    return S_OK;
}

bool EngineSlots::BurnerAt(int index, Burner& out) {
    std::unique_lock<std::mutex> guard(lock_);
    if (!listed_) {
        guard.unlock();
        std::vector<Burner> burners = ListBurners();
        guard.lock();
        burners_ = std::move(burners);
        listed_ = true;
    }
    if (index < 0 || std::size_t(index) >= burners_.size())
        return false;
    out = burners_[std::size_t(index)];
    return true;
}

} // namespace discengines
