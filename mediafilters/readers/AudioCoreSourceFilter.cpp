// CAudioCoreSourceFilter ("AudioCore Source Filter"): a push source that plays audio from the
// editing program's audio engine into a media graph.
//
// Class identifier: {0D80F24C-5F3F-47F6-9232-2D537DE4C183}.
// Pins: "Output" (identifier "Output"), output, MEDIATYPE_Audio / null subtype with
// FORMAT_WaveFormatEx: float 32-bit, PCM 24, 16 or 32-bit (CAudioCoreOutputPin).
// Threads: IAudioCoreSource on the program's thread (before or while the graph runs); the pin's
// streaming thread does the work. Locks: the pin's own lock guards the values set here.
// Ownership: the filter owns its pin; the pin holds the host. Samples: see the pin.
#include "AudioCoreSourceFilter.h"

namespace readers {

CAudioCoreSourceFilter::CAudioCoreSourceFilter() : CSource(u"AudioCore Source Filter", CLSID_AudioCoreSourceFilter) {
    pin_ = static_cast<CAudioCoreOutputPin*>(AddPin(std::make_unique<CAudioCoreOutputPin>(this)));
}

HRESULT CAudioCoreSourceFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IAudioCoreSource)
        return mg::GetInterface(static_cast<IAudioCoreSource*>(this), ppv);
    return CSource::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CAudioCoreSourceFilter::SetCallback(IUnknown* host) {
    pin_->SetHost(host);
    return S_OK;
}

STDMETHODIMP CAudioCoreSourceFilter::SetLoop(short loop) {
    pin_->SetLoop(loop);
    return S_OK;
}

STDMETHODIMP CAudioCoreSourceFilter::SetRange(LONGLONG begin, LONGLONG end) {
    pin_->SetRange(begin, end);
    return S_OK;
}

STDMETHODIMP CAudioCoreSourceFilter::GetPosition(LONGLONG* position) {
    if (!position)
        return E_POINTER;
    *position = pin_->GetPosition();
    return S_OK;
}

STDMETHODIMP CAudioCoreSourceFilter::SetPosition(LONGLONG position) {
    pin_->SetPosition(position);
    return S_OK;
}

} // namespace readers
