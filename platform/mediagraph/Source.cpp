// CSource: the filter side of push sources.
#include "mediagraph/Source.h"

#include "mediagraph/SourceStream.h"

namespace mg {

CSource::CSource(const char16_t* name, REFCLSID clsid) : CBaseFilter(name, clsid) {}

CSource::~CSource() = default;

CBasePin* CSource::GetPin(int n) { return n >= 0 && n < int(pins_.size()) ? pins_[std::size_t(n)].get() : nullptr; }

CSourceStream* CSource::AddPin(std::unique_ptr<CSourceStream> pin) {
    std::lock_guard lock(filterLock_);
    pins_.push_back(std::move(pin));
    return pins_.back().get();
}

HRESULT CSource::QueryInterfaceExtra(REFIID riid, void** ppv) {
    return CBaseFilter::QueryInterfaceExtra(riid, ppv);
}

} // namespace mg
