// The classes and interfaces of the signal-processing server: the audio resampler and the Fourier
// transform with its analysis windows.
#pragma once

#include "com/Dispatch.h"
#include "core/Automation.h"
#include "core/Unknown.h"

inline constexpr GUID LIBID_Sundral = MakeGuid("17DA5810-FF99-4D5C-BD75-B4C6BE0023B9");
inline constexpr CLSID CLSID_AudioResampler = MakeGuid("DFD6DD75-5801-4EA1-9C21-58589B93028A");
inline constexpr CLSID CLSID_FourierTransform = MakeGuid("1C509611-753B-473F-B98C-05B7D3684D8B");

struct IAudioResampler : IUnknown {
    static constexpr IID kIID = MakeGuid("3F1CBB3F-906A-491C-8DD9-1B4895D03210");
    STDMETHOD(Initialize)(long nOrigRate, long nNewRate, short nOrigChannels, short nNewChannels, short nKernelLength) PURE;
    // Appends the floats of a VT_R4 vector (interleaved frames); the caller keeps the array.
    STDMETHOD(AddBlock)(SAFEARRAY* psaInput) PURE;
    // The converted frames as a new VT_R4 vector owned by the caller.
    STDMETHOD(GetProcessedBlock)(SAFEARRAY** ppsaConverted) PURE;
    STDMETHOD(Reset)() PURE;
};
SUITE_DEFINE_IID(IAudioResampler);

// Dual: IDispatch's methods, then these with dispatch identifiers 1 ... 8.
struct IFourierTransform : IDispatch {
    static constexpr IID kIID = MakeGuid("4682A53E-5281-4EA1-B6FF-587C8F6B83E8");
    STDMETHOD(CalcWindow)(short niWindow, float* pfWindow, long nLength, float fKaiserAlpha) PURE;
    STDMETHOD(PointWiseMult)(float* pfVector1, float* pfVector2, float* pfResult, long nLength) PURE;
    STDMETHOD(GetMagnitudeVector)(float* pfComplex, float* pfMagnitudes, long nBins) PURE;
    STDMETHOD(GetPhaseVector)(float* pfComplex, float* pfPhases, long nBins) PURE;
    STDMETHOD(InitFFT)(long nLength) PURE;
    STDMETHOD(FreeFFT)() PURE;
    // In place: N real samples -> N / 2 + 1 (re, im) pairs (N + 2 floats), scaled by 1/sqrt(N).
    STDMETHOD(ForwardFFT)(float* pfSamples) PURE;
    // In place: the packed spectrum -> N real samples, scaled by 1/sqrt(N).
    STDMETHOD(InverseFFT)(float* pfSamples) PURE;
};
SUITE_DEFINE_IID(IFourierTransform);

// Window numbers of CalcWindow.
enum SundralWindow : short {
    WINDOW_HAMMING = 1,
    WINDOW_HANN = 2,
    WINDOW_BLACKMAN = 3,
    WINDOW_BLACKMAN_HARRIS = 4,
    WINDOW_KAISER_DERIVED = 5,
};
