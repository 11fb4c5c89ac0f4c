// The DV Video Encoder's format interface.
#include "DvEncoderFilter.h"

#include "mediagraph/Errors.h"

namespace codecs {

HRESULT CDvEncoderFilter::QueryInterfaceExtra(REFIID riid, void** ppv) {
    if (riid == IID_IDVEnc)
        return mg::GetInterface(static_cast<IDVEnc*>(this), ppv);
    return CEncoderFilter::QueryInterfaceExtra(riid, ppv);
}

STDMETHODIMP CDvEncoderFilter::get_IFormatResolution(int* videoFormat, int* dvFormat, int* resolution, BYTE,
                                                     DVINFO* info) {
    if (!videoFormat || !dvFormat || !resolution)
        return E_POINTER;
    *videoFormat = videoFormat_;
    *dvFormat = DVENCODERFORMAT_DVSD;
    *resolution = DVENCODERRESOLUTION_720x480;
    if (info)
        *info = DVINFO{};
    return S_OK;
}

STDMETHODIMP CDvEncoderFilter::put_IFormatResolution(int videoFormat, int dvFormat, int resolution, BYTE,
                                                     DVINFO*) {
    if ((videoFormat != DVENCODERVIDEOFORMAT_NTSC && videoFormat != DVENCODERVIDEOFORMAT_PAL) ||
        dvFormat != DVENCODERFORMAT_DVSD || resolution != DVENCODERRESOLUTION_720x480)
        return E_INVALIDARG;
    std::lock_guard lock(FilterLock());
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    videoFormat_ = videoFormat;
    SetDvNtsc(videoFormat == DVENCODERVIDEOFORMAT_NTSC);
    return S_OK;
}

} // namespace codecs
