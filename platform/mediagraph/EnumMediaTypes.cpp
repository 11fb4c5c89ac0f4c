// CEnumMediaTypes: snapshot enumerator of media types.
#include "mediagraph/EnumMediaTypes.h"

namespace mg {

STDMETHODIMP CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) {
    if (!types || (count > 1 && !fetched))
        return E_POINTER;
    ULONG n = 0;
    while (n < count && pos_ < types_.size()) {
        AM_MEDIA_TYPE* t = CreateMediaType(&types_[pos_]);
        if (!t)
            break;
        types[n++] = t;
        ++pos_;
    }
    if (fetched)
        *fetched = n;
    return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumMediaTypes::Skip(ULONG count) {
    if (pos_ + count > types_.size()) {
        pos_ = types_.size();
        return S_FALSE;
    }
    pos_ += count;
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Reset() {
    pos_ = 0;
    return S_OK;
}

STDMETHODIMP CEnumMediaTypes::Clone(IEnumMediaTypes** out) {
    if (!out)
        return E_POINTER;
    auto e = core::MakeCom<CEnumMediaTypes>(types_, pos_);
    if (!e)
        return E_OUTOFMEMORY;
    *out = e.Detach();
    return S_OK;
}

} // namespace mg
