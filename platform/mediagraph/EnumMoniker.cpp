// CEnumMoniker: snapshot enumerator of monikers.
#include "mediagraph/EnumMoniker.h"

namespace mg {

STDMETHODIMP CEnumMoniker::Next(ULONG count, IMoniker** monikers, ULONG* fetched) {
    if (!monikers || (count > 1 && !fetched))
        return E_POINTER;
    ULONG n = 0;
    while (n < count && pos_ < items_.size())
        items_[pos_++].CopyTo(&monikers[n++]);
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMoniker::Skip(ULONG count) {
    if (pos_ + count > items_.size()) {
        pos_ = items_.size();
        return S_FALSE;
    }
    pos_ += count;
    return S_OK;
}

STDMETHODIMP CEnumMoniker::Reset() {
    pos_ = 0;
    return S_OK;
}

STDMETHODIMP CEnumMoniker::Clone(IEnumMoniker** out) {
    if (!out)
        return E_POINTER;
    auto e = core::MakeCom<CEnumMoniker>(items_, pos_);
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

} // namespace mg
