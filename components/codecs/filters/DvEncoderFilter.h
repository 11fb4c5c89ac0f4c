// CDvEncoderFilter: the DV Video Encoder ("In" -> "Out") with the platform's IDVEnc, through
// which the AVI handler picks NTSC (720x480, 29.97 fps, 4:1:1) or PAL (720x576, 25 fps, 4:2:0).
// Every picture is scaled and rate-converted inside to that format. Threads as CEncoderFilter;
// the format is set on the control thread while the filter is stopped.
#pragma once

#include "EncoderFilter.h"

// Video formats, DV formats and resolutions of IDVEnc.
constexpr int DVENCODERVIDEOFORMAT_NTSC = 2000;
constexpr int DVENCODERVIDEOFORMAT_PAL = 2001;
constexpr int DVENCODERFORMAT_DVSD = 2007;
constexpr int DVENCODERFORMAT_DVHD = 2008;
constexpr int DVENCODERFORMAT_DVSL = 2009;
constexpr int DVENCODERRESOLUTION_720x480 = 2012;
constexpr int DVENCODERRESOLUTION_360x240 = 2013;
constexpr int DVENCODERRESOLUTION_180x120 = 2014;
constexpr int DVENCODERRESOLUTION_88x60 = 2015;

// The DV stream's own information block (not used by our encoder).
struct DVINFO {
    DWORD dwDVAAuxSrc = 0;
    DWORD dwDVAAuxCtl = 0;
    DWORD dwDVAAuxSrc1 = 0;
    DWORD dwDVAAuxCtl1 = 0;
    DWORD dwDVVAuxSrc = 0;
    DWORD dwDVVAuxCtl = 0;
    DWORD dwDVReserved[2] = {};
};

struct IDVEnc : IUnknown {
    static constexpr IID kIID = MakeGuid("{D18E17A0-AACB-11D0-AFB0-00AA00B67A42}");
    STDMETHOD(get_IFormatResolution)
    (int* videoFormat, int* dvFormat, int* resolution, BYTE fDVInfo, DVINFO* info) PURE;
    STDMETHOD(put_IFormatResolution)
    (int videoFormat, int dvFormat, int resolution, BYTE fDVInfo, DVINFO* info) PURE;
};
SUITE_DEFINE_IID(IDVEnc);

namespace codecs {

class CDvEncoderFilter final : public CEncoderFilter, public IDVEnc {
public:
    CDvEncoderFilter() : CEncoderFilter(Kind::Dv) {}
    MG_DECLARE_IUNKNOWN(CEncoderFilter)
    STDMETHODIMP get_IFormatResolution(int* videoFormat, int* dvFormat, int* resolution, BYTE fDVInfo,
                                       DVINFO* info) override;
    // E_INVALIDARG for anything but NTSC or PAL, DVSD and the full resolution.
    STDMETHODIMP put_IFormatResolution(int videoFormat, int dvFormat, int resolution, BYTE fDVInfo,
                                       DVINFO* info) override;

protected:
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override;

private:
    int videoFormat_ = DVENCODERVIDEOFORMAT_PAL;
};

} // namespace codecs
