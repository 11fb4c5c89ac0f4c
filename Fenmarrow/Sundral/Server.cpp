// Sundral: the in-process server of the resampler and the Fourier transform.
#include "AudioResampler.h"
#include "FourierTransform.h"

#include "com/Server.h"

namespace {
const com::ServerClass kClasses[] = {
    {CLSID_AudioResampler, u"CAudioResampler Object", u"Sundral.AudioResampler.1", u"Sundral.AudioResampler",
     com::CreateObject<CAudioResampler>},
    {CLSID_FourierTransform, u"CFourierTransform Object", u"Sundral.FourierTransform.2", u"Sundral.FourierTransform",
     com::CreateObject<CFourierTransform>},
};
} // namespace

SUITE_COM_SERVER(kClasses)
