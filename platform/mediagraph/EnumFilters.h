// CEnumFilters: enumerates a snapshot of the graph's filters (newest first).
#pragma once

#include "core/ComObject.h"
#include "mediagraph/GraphInterfaces.h"

#include <vector>

namespace mg {

class CEnumFilters : public core::ComObject<IEnumFilters> {
public:
    explicit CEnumFilters(std::vector<ComPtr<IBaseFilter>> filters, std::size_t pos = 0)
        : filters_(std::move(filters)), pos_(pos) {}
    STDMETHODIMP Next(ULONG count, IBaseFilter** filters, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFilters** out) override;

private:
    std::vector<ComPtr<IBaseFilter>> filters_;
    std::size_t pos_;
};

} // namespace mg
