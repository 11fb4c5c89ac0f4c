// CFourierTransform over FFTW. Plans are measured (FFTW_MEASURE) once per size and kept as FFTW
// wisdom in "$XDG_CACHE_HOME/sundral/fftwf-wisdom" (~/.cache when the variable is unset), so later
// runs plan at once; the transforms run on the caller's buffer when its alignment allows.
#include "FourierTransform.h"

#include "AnalysisWindows.h"
#include "SimdClones.h"

#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace {
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

// The wisdom file of the user's cache folder; empty when there is no home to put it in.
std::string WisdomPath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache && *cache == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.cache";
    return base.empty() ? std::string() : base + "/sundral/fftwf-wisdom";
}

// Reads the wisdom of `path` once per process and path (caller holds the planner lock).
void ImportWisdom(const std::string& path) {
    static std::set<std::string> imported;
    if (path.empty() || !imported.insert(path).second)
        return;
    fftwf_import_wisdom_from_filename(path.c_str()); // a missing or damaged file only means no wisdom
}

// Writes the planner's wisdom aside and renames it over `path`, so a reader never sees half a
// file (caller holds the planner lock). A cache that cannot be written only costs planning time.
void ExportWisdom(const std::string& path) {
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    if (fftwf_export_wisdom_to_filename(tmp.c_str()) && std::rename(tmp.c_str(), path.c_str()) == 0)
        return;
    std::remove(tmp.c_str());
}

// Plans for `n` points on `work` (n + 2 floats, overwritten while measuring); the wisdom file is
// rewritten when the size was not yet planned in this process.
void MakePlans(int n, float* work, void*& forward, void*& inverse) {
    const std::string path = WisdomPath();
    ImportWisdom(path);
    auto* spectrum = reinterpret_cast<fftwf_complex*>(work);
    forward = fftwf_plan_dft_r2c_1d(n, work, spectrum, FFTW_MEASURE);
    inverse = fftwf_plan_dft_c2r_1d(n, spectrum, work, FFTW_MEASURE);
    static std::set<std::pair<std::string, int>> planned;
    if (forward && inverse && planned.insert({path, n}).second)
        ExportWisdom(path);
}

// data[i] *= scale for i < n; with AVX2 where the processor has it.
SUNDRAL_SIMD_CLONES void Scale(float* data, std::size_t n, float scale) {
    for (std::size_t i = 0; i < n; ++i)
        data[i] *= scale;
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
    MakePlans(int(n), work_, forward_, inverse_);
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
    const float scale = float(1.0 / std::sqrt(double(n)));
    if (fftwf_alignment_of(samples) == fftwf_alignment_of(work_)) {
        // in place on the caller's buffer: the plan was made in place with this alignment
        fftwf_execute_dft_r2c(static_cast<fftwf_plan>(forward_), samples, reinterpret_cast<fftwf_complex*>(samples));
        Scale(samples, n + 2, scale);
    } else {
        std::memcpy(work_, samples, n * sizeof(float));
        fftwf_execute(static_cast<fftwf_plan>(forward_));
        for (std::size_t i = 0; i < n + 2; ++i)
            samples[i] = work_[i] * scale;
    }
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
    const float scale = float(1.0 / std::sqrt(double(n)));
    if (fftwf_alignment_of(samples) == fftwf_alignment_of(work_)) {
        // in place: the transform uses up its input, so the two floats past the samples are kept
        const float tail[2] = {samples[n], samples[n + 1]};
        fftwf_execute_dft_c2r(static_cast<fftwf_plan>(inverse_), reinterpret_cast<fftwf_complex*>(samples), samples);
        Scale(samples, n, scale);
        samples[n] = tail[0];
        samples[n + 1] = tail[1];
    } else {
        std::memcpy(work_, samples, (n + 2) * sizeof(float));
        fftwf_execute(static_cast<fftwf_plan>(inverse_));
        for (std::size_t i = 0; i < n; ++i)
            samples[i] = work_[i] * scale;
    }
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
