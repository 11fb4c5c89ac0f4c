// CFourierTransform over FFTW.
#include "FourierTransform.h"

#include "AnalysisWindows.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace {
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

// A float array argument of a dispatch call: VT_BYREF | VT_R4 pointing at the first element.
float* FloatsArg(DISPPARAMS& p, UINT i) {
    VARIANT* v = com::DispatchArg(p, i);
    return v && v->vt == (VT_BYREF | VT_R4) ? static_cast<float*>(v->byref) : nullptr;
}
bool LongArg(DISPPARAMS& p, UINT i, long* out) {
    VARIANT* v = com::DispatchArg(p, i);
    VARIANT c;
    if (!v || FAILED(VariantChangeType(&c, v, 0, VT_I4)))
        return false;
    *out = c.lVal;
    return true;
}
} // namespace

CFourierTransform::CFourierTransform() = default;

CFourierTransform::~CFourierTransform() { FreeFFT(); }

STDMETHODIMP CFourierTransform::CalcWindow(short niWindow, float* pfWindow, long nLength, float fKaiserAlpha) {
    if (!pfWindow && nLength > 0)
        return E_POINTER;
    sundral::CalcWindow(niWindow, pfWindow, nLength, fKaiserAlpha);
    return S_OK;
}

STDMETHODIMP CFourierTransform::PointWiseMult(float* a, float* b, float* out, long n) {
    for (long i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
    return S_OK;
}

STDMETHODIMP CFourierTransform::GetMagnitudeVector(float* c, float* out, long bins) {
    for (long i = 0; i < bins; ++i)
        out[i] = std::sqrt(c[2 * i] * c[2 * i] + c[2 * i + 1] * c[2 * i + 1]);
    return S_OK;
}

STDMETHODIMP CFourierTransform::GetPhaseVector(float* c, float* out, long bins) {
    for (long i = 0; i < bins; ++i)
        out[i] = std::atan2(c[2 * i + 1], c[2 * i]);
    return S_OK;
}

STDMETHODIMP CFourierTransform::InitFFT(long nLength) {
    if (initialised_)
        FreeFFT();
    if (nLength < 2)
        return E_INVALIDARG;
    int order = 0;
    for (long n = nLength; n > 1; n /= 2)
        ++order;
    const long n = 1L << order;
    std::lock_guard lock(PlannerLock());
    work_ = fftwf_alloc_real(std::size_t(n + 2));
    if (!work_)
        return E_OUTOFMEMORY;
    auto* spectrum = reinterpret_cast<fftwf_complex*>(work_);
    forward_ = fftwf_plan_dft_r2c_1d(int(n), work_, spectrum, FFTW_ESTIMATE);
    inverse_ = fftwf_plan_dft_c2r_1d(int(n), spectrum, work_, FFTW_ESTIMATE);
    if (!forward_ || !inverse_) {
        if (forward_)
            fftwf_destroy_plan(static_cast<fftwf_plan>(forward_));
        if (inverse_)
            fftwf_destroy_plan(static_cast<fftwf_plan>(inverse_));
        forward_ = inverse_ = nullptr;
        fftwf_free(work_);
        work_ = nullptr;
        return E_FAIL;
    }
    length_ = n;
    initialised_ = true;
    return S_OK;
}

STDMETHODIMP CFourierTransform::FreeFFT() {
    std::lock_guard lock(PlannerLock());
    if (forward_)
        fftwf_destroy_plan(static_cast<fftwf_plan>(forward_));
    if (inverse_)
        fftwf_destroy_plan(static_cast<fftwf_plan>(inverse_));
    if (work_)
        fftwf_free(work_);
    forward_ = inverse_ = nullptr;
    work_ = nullptr;
    length_ = 0;
    initialised_ = false;
    return S_OK;
}

STDMETHODIMP CFourierTransform::ForwardFFT(float* samples) {
    if (!initialised_)
        return E_UNEXPECTED;
    if (!samples)
        return E_POINTER;
    const std::size_t n = std::size_t(length_);
    std::memcpy(work_, samples, n * sizeof(float));
    fftwf_execute(static_cast<fftwf_plan>(forward_));
    const float scale = float(1.0 / std::sqrt(double(n)));
    for (std::size_t i = 0; i < n + 2; ++i)
        samples[i] = work_[i] * scale;
    samples[1] = 0.0f;
    samples[n + 1] = 0.0f;
    return S_OK;
}

STDMETHODIMP CFourierTransform::InverseFFT(float* samples) {
    if (!initialised_)
        return E_UNEXPECTED;
    if (!samples)
        return E_POINTER;
    const std::size_t n = std::size_t(length_);
    std::memcpy(work_, samples, (n + 2) * sizeof(float));
    fftwf_execute(static_cast<fftwf_plan>(inverse_));
    const float scale = float(1.0 / std::sqrt(double(n)));
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = work_[i] * scale;
    return S_OK;
}

std::span<const com::DispatchEntry<CFourierTransform>> CFourierTransform::DispatchTable() {
    static const com::DispatchEntry<CFourierTransform> table[] = {
        {u"CalcWindow", 1, &CFourierTransform::DispCalcWindow},
        {u"PointWiseMult", 2, &CFourierTransform::DispPointWiseMult},
        {u"GetMagnitudeVector", 3, &CFourierTransform::DispGetMagnitudeVector},
        {u"GetPhaseVector", 4, &CFourierTransform::DispGetPhaseVector},
        {u"InitFFT", 5, &CFourierTransform::DispInitFFT},
        {u"FreeFFT", 6, &CFourierTransform::DispFreeFFT},
        {u"ForwardFFT", 7, &CFourierTransform::DispForwardFFT},
        {u"InverseFFT", 8, &CFourierTransform::DispInverseFFT},
    };
    return table;
}

HRESULT CFourierTransform::DispCalcWindow(WORD, DISPPARAMS& p, VARIANT*) {
    long type = 0, n = 0;
    VARIANT alpha;
    VARIANT* a = com::DispatchArg(p, 3);
    float* w = FloatsArg(p, 1);
    if (!LongArg(p, 0, &type) || !w || !LongArg(p, 2, &n) || !a || FAILED(VariantChangeType(&alpha, a, 0, VT_R4)))
        return DISP_E_TYPEMISMATCH;
    return CalcWindow(short(type), w, n, alpha.fltVal);
}

HRESULT CFourierTransform::DispPointWiseMult(WORD, DISPPARAMS& p, VARIANT*) {
    float *a = FloatsArg(p, 0), *b = FloatsArg(p, 1), *out = FloatsArg(p, 2);
    long n = 0;
    if (!a || !b || !out || !LongArg(p, 3, &n))
        return DISP_E_TYPEMISMATCH;
    return PointWiseMult(a, b, out, n);
}

HRESULT CFourierTransform::DispGetMagnitudeVector(WORD, DISPPARAMS& p, VARIANT*) {
    float *c = FloatsArg(p, 0), *out = FloatsArg(p, 1);
    long n = 0;
    if (!c || !out || !LongArg(p, 2, &n))
        return DISP_E_TYPEMISMATCH;
    return GetMagnitudeVector(c, out, n);
}

HRESULT CFourierTransform::DispGetPhaseVector(WORD, DISPPARAMS& p, VARIANT*) {
    float *c = FloatsArg(p, 0), *out = FloatsArg(p, 1);
    long n = 0;
    if (!c || !out || !LongArg(p, 2, &n))
        return DISP_E_TYPEMISMATCH;
    return GetPhaseVector(c, out, n);
}

HRESULT CFourierTransform::DispInitFFT(WORD, DISPPARAMS& p, VARIANT*) {
    long n = 0;
    if (!LongArg(p, 0, &n))
        return DISP_E_TYPEMISMATCH;
    return InitFFT(n);
}

HRESULT CFourierTransform::DispFreeFFT(WORD, DISPPARAMS&, VARIANT*) { return FreeFFT(); }

HRESULT CFourierTransform::DispForwardFFT(WORD, DISPPARAMS& p, VARIANT*) {
    float* s = FloatsArg(p, 0);
    return s ? ForwardFFT(s) : DISP_E_TYPEMISMATCH;
}

HRESULT CFourierTransform::DispInverseFFT(WORD, DISPPARAMS& p, VARIANT*) {
    float* s = FloatsArg(p, 0);
    return s ? InverseFFT(s) : DISP_E_TYPEMISMATCH;
}
