// CAudioCoreSourceFilter ("AudioCore Source Filter"): a push source that plays audio from the
// editing program's audio engine into a media graph.
//
// Class identifier: {0D80F24C-5F3F-47F6-9232-2D537DE4C183}.
// Pins: "Output" (identifier "Output"), output, MEDIATYPE_Audio / null subtype with
// FORMAT_WaveFormatEx: float 32-bit, PCM 24, 16 or 32-bit (CAudioCoreOutputPin).
// Threads: IAudioCoreSource on the program's thread (before or while the graph runs); the pin's
// streaming thread does the work. Locks: the pin's own lock guards the values set here.
// Ownership: the filter owns its pin; the pin holds the host. Samples: see the pin.
#pragma once

#include "AudioCoreOutputPin.h"
#include "ReaderInterfaces.h"

namespace readers {

class CAudioCoreSourceFilter : public mg::CSource, public IAudioCoreSource {
public:
    CAudioCoreSourceFilter();

    MG_DECLARE_IUNKNOWN(mg::CSource)

    STDMETHODIMP SetCallback(IUnknown* host) override;
    STDMETHODIMP SetLoop(short loop) override;
    STDMETHODIMP SetRange(LONGLONG begin, LONGLONG end) override;
    STDMETHODIMP GetPosition(LONGLONG* position) override;
    STDMETHODIMP SetPosition(LONGLONG position) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    CAudioCoreOutputPin* pin_;
};

} // namespace readers
