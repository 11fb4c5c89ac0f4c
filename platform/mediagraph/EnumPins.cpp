// CEnumPins: snapshot enumerator of pins.
#include "mediagraph/EnumPins.h"

namespace mg {

STDMETHODIMP CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched) {
    if (!pins || (count > 1 && !fetched))
        return E_POINTER;
    ULONG n = 0;
    while (n < count && pos_ < pins_.size())
        pins_[pos_++].CopyTo(&pins[n++]);
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG count) {
    if (pos_ + count > pins_.size()) {
        pos_ = pins_.size();
        return S_FALSE;
    }
    pos_ += count;
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset() {
    pos_ = 0;
    return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** out) {
    if (!out)
        return E_POINTER;
    auto e = core::MakeCom<CEnumPins>(pins_, pos_);
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

} // namespace mg
