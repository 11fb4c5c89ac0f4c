// CCDDASourceFilter ("CDDA Source"): a push source that plays one track of an audio CD.
//
// Class identifier: {D1A95825-3A54-4810-9A32-EC9A97F1AA48}.
// Pins: "Output" (identifier "Output"), output, MEDIATYPE_Audio / null subtype, PCM 44,100 Hz
// 16-bit stereo (CCDDAOutputPin, which also answers IMediaSeeking).
// Threads: ICDDASource on the program's thread before the graph runs; the pin streams on its own
// thread. Locks and sample ownership: see the pin.
#pragma once

#include "CDDAOutputPin.h"
#include "ReaderInterfaces.h"

namespace readers {

class CCDDASourceFilter : public mg::CSource, public ICDDASource {
public:
    CCDDASourceFilter();

    MG_DECLARE_IUNKNOWN(mg::CSource)

    STDMETHODIMP SetDrive(const OLECHAR* drive) override;
    STDMETHODIMP SetTrack(unsigned short track) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    CCDDAOutputPin* pin_;
};

} // namespace readers
