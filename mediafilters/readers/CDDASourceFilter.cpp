// CCDDASourceFilter ("CDDA Source"): a push source that plays one track of an audio CD.
//
// Class identifier: {D1A95825-3A54-4810-9A32-EC9A97F1AA48}.
// Pins: "Output" (identifier "Output"), output, MEDIATYPE_Audio / null subtype, PCM 44,100 Hz
// 16-bit stereo (CCDDAOutputPin, which also answers IMediaSeeking).
// Threads: ICDDASource on the program's thread before the graph runs; the pin streams on its own
// thread. Locks and sample ownership: see the pin.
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
