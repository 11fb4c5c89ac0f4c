// CFileSinkRenderer: file name handling and wave type checks shared by the writers.
#include "FileSinkRenderer.h"

namespace wexbridge {

CFileSinkRenderer::CFileSinkRenderer(const char16_t* name, REFCLSID clsid) : mg::CBaseRenderer(name, clsid) {}

HRESULT CFileSinkRenderer::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IFileSinkFilter)
        return mg::GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    return mg::CBaseRenderer::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CFileSinkRenderer::SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE*) {
    std::lock_guard lock(nameLock_);
    fileName_ = fileName ? std::u16string(fileName) : std::u16string();
    return S_OK;
}

STDMETHODIMP CFileSinkRenderer::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE*) {
    if (!fileName)
        return E_POINTER;
    std::lock_guard lock(nameLock_);
    *fileName = mg::CoTaskStrDup(fileName_);
    return *fileName ? S_OK : E_OUTOFMEMORY;
}

std::u16string CFileSinkRenderer::FileName() {
    std::lock_guard lock(nameLock_);
    return fileName_;
}

HRESULT CFileSinkRenderer::CheckWaveType(const mg::CMediaType& mt, WAVEFORMATEX* format) {
    if (mt.majortype != MEDIATYPE_Audio || mt.formattype != FORMAT_WaveFormatEx)
        return VFW_E_TYPE_NOT_ACCEPTED;
    auto wf = mt.GetWaveFormat();
    if (!wf || (wf->wFormatTag != WAVE_FORMAT_PCM && wf->wFormatTag != WAVE_FORMAT_IEEE_FLOAT) ||
        wf->nBlockAlign == 0 || wf->nChannels == 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (format)
        *format = *wf;
    return S_OK;
}

} // namespace wexbridge
