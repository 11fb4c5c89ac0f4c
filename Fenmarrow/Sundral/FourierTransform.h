// CFourierTransform ("Sundral.FourierTransform"): analysis windows, a real FFT of power-of-two
// length with 1/sqrt(N) scaling both ways over FFTW (single precision), and element-wise
// product, magnitude and phase on float arrays passed by pointer.
//
// Spectrum layout: N + 2 floats in place of the samples, the N/2 + 1 bins 0 ... N/2 as (re, im)
// pairs; the imaginary parts of bins 0 and N/2 are 0. Arrays handed to the transforms hold N + 2
// floats.
// Threads: apartment model, one caller at a time; FFTW plans are made and destroyed under one
// process-wide lock (the planner is not thread-safe), executed without it.
// Ownership: the object owns its plans and its aligned work buffer.
#pragma once

#include "SundralInterfaces.h"

#include "com/DispatchImpl.h"
#include "core/ComObject.h"

#include <span>

class CFourierTransform : public core::ComObject<com::DispatchImpl<CFourierTransform, IFourierTransform>> {
public:
    CFourierTransform();

    STDMETHODIMP CalcWindow(short niWindow, float* pfWindow, long nLength, float fKaiserAlpha) override;
    STDMETHODIMP PointWiseMult(float* pfVector1, float* pfVector2, float* pfResult, long nLength) override;
    STDMETHODIMP GetMagnitudeVector(float* pfComplex, float* pfMagnitudes, long nBins) override;
    STDMETHODIMP GetPhaseVector(float* pfComplex, float* pfPhases, long nBins) override;
    // E_INVALIDARG below 2 (no transform of fewer points exists); a length that is no power of
    // two gives the next lower one.
    STDMETHODIMP InitFFT(long nLength) override;
    STDMETHODIMP FreeFFT() override;
    // E_UNEXPECTED before a successful InitFFT.
    STDMETHODIMP ForwardFFT(float* pfSamples) override;
    STDMETHODIMP InverseFFT(float* pfSamples) override;

    long Length() const { return length_; }

    static std::span<const com::DispatchEntry<CFourierTransform>> DispatchTable();

protected:
    ~CFourierTransform() override;
    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) override { return QueryDispatch(riid, ppv); }

private:
    HRESULT DispCalcWindow(WORD, DISPPARAMS& p, VARIANT* r);
    HRESULT DispPointWiseMult(WORD, DISPPARAMS& p, VARIANT* r);
    HRESULT DispGetMagnitudeVector(WORD, DISPPARAMS& p, VARIANT* r);
    HRESULT DispGetPhaseVector(WORD, DISPPARAMS& p, VARIANT* r);
    HRESULT DispInitFFT(WORD, DISPPARAMS& p, VARIANT* r);
    HRESULT DispFreeFFT(WORD, DISPPARAMS& p, VARIANT* r);
    HRESULT DispForwardFFT(WORD, DISPPARAMS& p, VARIANT* r);
    HRESULT DispInverseFFT(WORD, DISPPARAMS& p, VARIANT* r);

    void* forward_ = nullptr; // fftwf_plan
    void* inverse_ = nullptr; // fftwf_plan
    float* work_ = nullptr;   // N + 2 floats, FFTW-aligned
    long length_ = 0;         // the transform's N; the length asked for is not kept
    bool initialised_ = false;
};
