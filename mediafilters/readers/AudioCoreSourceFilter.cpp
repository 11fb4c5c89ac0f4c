// CAudioCoreSourceFilter: the audio engine as a media-graph source.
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
