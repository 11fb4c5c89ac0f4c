// CEnumFilters: snapshot enumerator of filters.
#include "mediagraph/EnumFilters.h"

namespace mg {

STDMETHODIMP CEnumFilters::Next(ULONG count, IBaseFilter** filters, ULONG* fetched) {
    if (!filters || (count > 1 && !fetched))
        return E_POINTER;
    ULONG n = 0;
    while (n < count && pos_ < filters_.size())
        filters_[pos_++].CopyTo(&filters[n++]);
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumFilters::Skip(ULONG count) {
    if (pos_ + count > filters_.size()) {
        pos_ = filters_.size();
        return S_FALSE;
    }
    pos_ += count;
    return S_OK;
}

STDMETHODIMP CEnumFilters::Reset() {
    pos_ = 0;
    return S_OK;
}

STDMETHODIMP CEnumFilters::Clone(IEnumFilters** out) {
    if (!out)
        return E_POINTER;
    auto e = core::MakeCom<CEnumFilters>(filters_, pos_);
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

} // namespace mg
