// CEnumMoniker: enumerates a snapshot of a category's members.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/DevEnumInterfaces.h"

#include <vector>

namespace mg {

class CEnumMoniker : public core::ComObject<IEnumMoniker> {
public:
    explicit CEnumMoniker(std::vector<ComPtr<IMoniker>> items, std::size_t pos = 0) : items_(std::move(items)), pos_(pos) {}
    STDMETHODIMP Next(ULONG count, IMoniker** monikers, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMoniker** out) override;

private:
    std::vector<ComPtr<IMoniker>> items_;
    std::size_t pos_;
};

} // namespace mg
