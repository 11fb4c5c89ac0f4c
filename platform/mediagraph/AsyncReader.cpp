// CAsyncReader: the filter side of pull-model sources.
#include "mediagraph/AsyncReader.h"

namespace mg {

CAsyncReader::CAsyncReader(const char16_t* name, REFCLSID clsid, CAsyncStream* stream)
    : CBaseFilter(name, clsid), type_(MEDIATYPE_Stream), io_(stream), pin_(std::make_unique<CAsyncOutputPin>(this, &io_)) {}

CAsyncReader::~CAsyncReader() { io_.Shutdown(); }

HRESULT CAsyncReader::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::QueryInterfaceExtra(riid, ppv);
}

int CAsyncReader::GetPinCount() { return HasStream() ? 1 : 0; }

CBasePin* CAsyncReader::GetPin(int n) { return n == 0 && HasStream() ? pin_.get() : nullptr; }

void CAsyncReader::SetStreamType(const CMediaType& mt) {
    std::lock_guard lock(filterLock_);
    type_ = mt;
}

} // namespace mg
