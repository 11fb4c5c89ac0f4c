// CEnumPins: enumerates a snapshot of a filter's pins taken when the enumerator was made.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/FilterInterfaces.h"

#include <vector>

namespace mg {

class CEnumPins : public core::ComObject<IEnumPins> {
public:
    explicit CEnumPins(std::vector<ComPtr<IPin>> pins, std::size_t pos = 0) : pins_(std::move(pins)), pos_(pos) {}
    STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** out) override;

private:
    std::vector<ComPtr<IPin>> pins_;
    std::size_t pos_;
};

} // namespace mg
