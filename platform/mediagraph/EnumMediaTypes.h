// CEnumMediaTypes: enumerates a snapshot of a pin's preferred media types.
#pragma once

#include "core/ComObject.h"
#include "mediagraph/MediaType.h"
#include "mediagraph/FilterInterfaces.h"

#include <vector>

namespace mg {

class CEnumMediaTypes : public core::ComObject<IEnumMediaTypes> {
public:
    explicit CEnumMediaTypes(std::vector<CMediaType> types, std::size_t pos = 0) : types_(std::move(types)), pos_(pos) {}
    STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** out) override;

private:
    std::vector<CMediaType> types_;
    std::size_t pos_;
};

} // namespace mg
