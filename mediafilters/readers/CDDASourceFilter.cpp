// CCDDASourceFilter: an audio CD track as a media-graph source.
#include "CDDASourceFilter.h"

namespace readers {

CCDDASourceFilter::CCDDASourceFilter() : CSource(u"CDDA Source", CLSID_CDDASourceFilter) {
    pin_ = static_cast<CCDDAOutputPin*>(AddPin(std::make_unique<CCDDAOutputPin>(this)));
}

HRESULT CCDDASourceFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_ICDDASource)
        return mg::GetInterface(static_cast<ICDDASource*>(this), ppv);
    return CSource::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CCDDASourceFilter::SetDrive(const OLECHAR* drive) {
    pin_->SetDrive(drive ? std::u16string(drive) : std::u16string());
    return S_OK;
}

STDMETHODIMP CCDDASourceFilter::SetTrack(unsigned short track) {
    pin_->SetTrack(track);
    return S_OK;
}

} // namespace readers
