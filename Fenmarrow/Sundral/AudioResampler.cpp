// CAudioResampler: polyphase windowed-sinc rate conversion and channel mixing.
#include "AudioResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// (a + b - 1) / b for a >= 0, b > 0.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// The tap loop runs on sixteen partial sums in two vectors of eight lanes; the sums are added
// pairwise at the end, so a result differs from one running sum only by float rounding. On
// x86-64 the loops are built twice, for AVX2 and for the baseline (two SSE halves a vector), and
// the loader picks one for the processor; both give the same numbers (no fused multiply-add).
typedef float Lanes __attribute__((vector_size(32)));
constexpr int kLanes = 8;
// Not under the thread checker: the loader runs the clones' chooser before the checker's runtime is
// up, and the instrumented chooser crashes the program at start.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SUNDRAL_TAP_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define SUNDRAL_TAP_LOOP
#endif
// Table rows and the planes of a block are padded to whole pairs of vectors with zeros, so the
// tap loop has no scalar tail (a zero tap adds exactly nothing).
constexpr int kRowMultiple = 2 * kLanes;

// Vectors go by reference only, so no function passes one in registers (their calling convention
// would differ between the two builds).
[[gnu::always_inline]] inline void Load(Lanes& v, const float* p) { std::memcpy(&v, p, sizeof v); }

[[gnu::always_inline]] inline float Reduce(const Lanes& a, const Lanes& b) {
    Lanes s = a + b;
    return ((s[0] + s[4]) + (s[1] + s[5])) + ((s[2] + s[6]) + (s[3] + s[7]));
}

// Two channels at once with one load of the taps.
SUNDRAL_TAP_LOOP void Dot2(const float* a, const float* b, const float* taps, int length, float& outA, float& outB) {
    Lanes a0 = {}, a1 = {}, b0 = {}, b1 = {};
    int t = 0;
    for (; t + 2 * kLanes <= length; t += 2 * kLanes) {
        Lanes k0, k1, x0, x1, y0, y1;
        Load(k0, taps + t);
        Load(k1, taps + t + kLanes);
        Load(x0, a + t);
        Load(x1, a + t + kLanes);
        Load(y0, b + t);
        Load(y1, b + t + kLanes);
        a0 += x0 * k0;
        a1 += x1 * k1;
        b0 += y0 * k0;
        b1 += y1 * k1;
    }
    float accA = Reduce(a0, a1), accB = Reduce(b0, b1);
    for (; t < length; ++t) {
        accA += a[t] * taps[t];
        accB += b[t] * taps[t];
    }
    outA = accA;
    outB = accB;
}
} // namespace

STDMETHODIMP CAudioResampler::Initialize(long rateIn, long rateOut, short chIn, short chOut, short kernel) {
    if (rateIn == sourceRate_ && rateOut == targetRate_ && chIn == sourceChannels_ && chOut == targetChannels_ &&
        kernel == length_ && !table_.empty())
        return S_OK;
    table_.clear();
    table_.shrink_to_fit();
    if (kernel <= 0 || kernel % 2 == 0)
        return E_FAIL;
    if (rateIn <= 0 || rateOut <= 0 || chIn < 1 || chIn > kMaxChannels || chOut < 1 || chOut > kMaxChannels ||
        kernel > kMaxKernelLength)
        return E_INVALIDARG;
    sourceRate_ = rateIn;
    targetRate_ = rateOut;
    sourceChannels_ = chIn;
    targetChannels_ = chOut;
    length_ = kernel;
    half_ = (kernel + 1) / 2;
    stride_ = (kernel + kRowMultiple - 1) / kRowMultiple * kRowMultiple;
    cutoff_ = float(std::min(1.0, double(rateOut) / double(rateIn)));
    BuildTable();
    outputFrames_ = 0;
    consumedFrames_ = 0;
    queue_.PushSilence(sourceChannels_ * half_);
    mix_ = sundral::MakeMixMatrix(chIn, chOut);
    return S_OK;
}

void CAudioResampler::BuildTable() {
    const float p = 3.14159f;
    const float c = cutoff_;
    table_.assign(std::size_t(kPhases) * std::size_t(stride_), 0.0f);
    for (int i = 0; i < kPhases; ++i) {
        float* row = &table_[std::size_t(i) * std::size_t(stride_)];
        for (int j = -(half_ - 1); j <= half_ - 1; ++j) {
            float v;
            if (i == 0 && j == 0) {
                v = c;
            } else {
                float x = (float(i) / float(kPhases) - float(j)) * c * p;
                float sinc = float(c * std::sin(x) / x);
                float window = float(0.54 + 0.46 * std::cos(double(j * kPhases + i) * double(p) / (double(half_) * kPhases)));
                v = sinc * window;
            }
            row[j + half_ - 1] = v;
        }
    }
}

STDMETHODIMP CAudioResampler::AddBlock(SAFEARRAY* input) {
    if (!input || SafeArrayGetDim(input) != 1)
        return E_INVALIDARG;
    VARTYPE vt = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(input, &vt)) || vt != VT_R4)
        return E_INVALIDARG;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(input, &data)))
        return E_FAIL;
    queue_.Push(static_cast<const float*>(data), int(input->rgsabound[0].cElements));
    SafeArrayUnaccessData(input);
    return S_OK;
}

STDMETHODIMP CAudioResampler::Reset() {
    queue_.Clear();
    queue_.PushSilence(sourceChannels_ * half_);
    return S_OK;
}

STDMETHODIMP CAudioResampler::GetProcessedBlock(SAFEARRAY** result) {
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (table_.empty())
        return E_UNEXPECTED;
    const int inCh = sourceChannels_, outCh = targetChannels_;
    const auto queued = std::int64_t(queue_.GetCount());
    const std::int64_t n = queued / inCh;
    const std::int64_t k = n - length_;
    if (k < 0) {
        // Not enough queued to consume anything: an empty block, the queue untouched.
        *result = SafeArrayCreateVector(VT_R4, 0, 0);
        return *result ? S_OK : E_OUTOFMEMORY;
    }
    const std::int64_t T = consumedFrames_;
    const std::int64_t out = CeilDiv((T + k) * targetRate_, sourceRate_) - CeilDiv(T * targetRate_, sourceRate_);

    // Everything out of the queue; the last L frames (and any partial frame) go back.
    std::vector<float> all(static_cast<std::size_t>(queued));
    queue_.Read(all.data(), int(queued), -1);
    queue_.Push(all.data() + k * inCh, int(queued - k * inCh));

    const int workCh = std::max(inCh, outCh);
    const std::int64_t ns = n + kRowMultiple; // plane stride
    std::vector<float> work(std::size_t(workCh) * std::size_t(ns), 0.0f);
    for (std::int64_t f = 0; f < n; ++f)
        for (int ch = 0; ch < inCh; ++ch)
            work[std::size_t(ch * ns + f)] = all[std::size_t(f * inCh + ch)];
    if (inCh != outCh) {
        float frame[kMaxChannels];
        for (std::int64_t f = 0; f < n; ++f) {
            for (int ch = 0; ch < inCh; ++ch)
                frame[ch] = work[std::size_t(ch * ns + f)];
            for (int q = 0; q < outCh; ++q) {
                float v = 0.0f;
                for (int ch = 0; ch < inCh; ++ch)
                    v += mix_[std::size_t(ch)][std::size_t(q)] * frame[ch];
                work[std::size_t(q * ns + f)] = v;
            }
        }
    }

    SAFEARRAY* sa = SafeArrayCreateVector(VT_R4, 0, ULONG(out * outCh));
    if (!sa)
        return E_OUTOFMEMORY;
    void* p = nullptr;
    SafeArrayAccessData(sa, &p);
    auto* dst = static_cast<float*>(p);
    if (sourceRate_ == targetRate_) {
        for (std::int64_t f = 0; f < out; ++f)
            for (int ch = 0; ch < outCh; ++ch)
                dst[f * outCh + ch] = work[std::size_t(ch * ns + f + half_)];
        outputFrames_ += out;
    } else {
        // Output frame F sits at input frame F x src / dst, plus a remainder of that division;
        // both are stepped from frame to frame instead of divided out each time.
        const std::int64_t scaled0 = outputFrames_ * sourceRate_;
        std::int64_t whole = scaled0 / targetRate_;
        std::int64_t remainder = scaled0 % targetRate_;
        const std::int64_t stepWhole = sourceRate_ / targetRate_, stepRemainder = sourceRate_ % targetRate_;
        for (std::int64_t f = 0; f < out; ++f) {
            if (f > 0) {
                whole += stepWhole;
                remainder += stepRemainder;
                if (remainder >= targetRate_) {
                    remainder -= targetRate_;
                    ++whole;
                }
            }
            const int phase = int(remainder * kPhases / targetRate_);
            const std::int64_t first = whole - T;
            const float* taps = &table_[std::size_t(phase) * std::size_t(stride_)];
            int ch = 0;
            for (; ch + 2 <= outCh; ch += 2)
                Dot2(&work[std::size_t(ch * ns + first)], &work[std::size_t((ch + 1) * ns + first)], taps, stride_,
                     dst[f * outCh + ch], dst[f * outCh + ch + 1]);
            if (ch < outCh) {
                // an odd last channel goes through the pair loop twice over
                const float* in = &work[std::size_t(ch * ns + first)];
                float unused = 0.0f;
                Dot2(in, in, taps, stride_, dst[f * outCh + ch], unused);
            }
        }
        outputFrames_ += out;
    }
    SafeArrayUnaccessData(sa);
    consumedFrames_ = T + k;
    *result = sa;
    return S_OK;
}
