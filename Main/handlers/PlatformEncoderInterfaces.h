// The platform interface of the stock DV encoder that the AVI handler asks for.
#pragma once

#include "core/Guid.h"
#include "core/Unknown.h"

#ifndef SUITE_DV_ENCODER_INTERFACES
#define SUITE_DV_ENCODER_INTERFACES
struct DVINFO;

constexpr int DVENCODERVIDEOFORMAT_NTSC = 2000;
constexpr int DVENCODERVIDEOFORMAT_PAL = 2001;
constexpr int DVENCODERFORMAT_DVSD = 2007;
constexpr int DVENCODERRESOLUTION_720x480 = 2012;

struct IDVEnc : IUnknown {
    static constexpr IID kIID = MakeGuid("{D18E17A0-AACB-11D0-AFB0-00AA00B67A42}");
    STDMETHOD(get_IFormatResolution)
    (int* videoFormat, int* dvFormat, int* resolution, BYTE fDVInfo, DVINFO* info) PURE;
    STDMETHOD(put_IFormatResolution)
    (int videoFormat, int dvFormat, int resolution, BYTE fDVInfo, DVINFO* info) PURE;
};
SUITE_DEFINE_IID(IDVEnc);
#endif
