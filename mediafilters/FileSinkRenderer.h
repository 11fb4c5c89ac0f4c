// CFileSinkRenderer: the common part of the three writer filters: a renderer with one input pin
// that is told its file through IFileSinkFilter and renders samples as soon as they arrive.
//
// Threads: SetFileName/GetCurFile on the application's thread while the graph is stopped; the
// samples on the upstream streaming thread; start and stop of streaming on the control thread,
// ordered by the renderer base.
// Locks: the file name is guarded by nameLock_ (it is read when streaming starts).
// Ownership: samples stay the caller's; a GetCurFile name is the caller's (CoTaskMemFree).
#pragma once

#include "mediafilters/Wexbridge.h"
#include "mediagraph/MediaGraph.h"

#include <mutex>
#include <string>

namespace wexbridge {

class CFileSinkRenderer : public mg::CBaseRenderer, public IFileSinkFilter {
public:
    CFileSinkRenderer(const char16_t* name, REFCLSID clsid);

    MG_DECLARE_IUNKNOWN(mg::CBaseRenderer)

    // IFileSinkFilter: the media type argument is ignored and not filled.
    STDMETHODIMP SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* mt) override;

    bool UsesClock() override { return false; }

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;
    std::u16string FileName();
    // The stored wave format of the audio writers: major type audio, WAVEFORMATEX block, PCM or
    // float; VFW_E_TYPE_NOT_ACCEPTED otherwise.
    static HRESULT CheckWaveType(const mg::CMediaType& mt, WAVEFORMATEX* format);

private:
    std::mutex nameLock_;
    std::u16string fileName_;
};

} // namespace wexbridge
