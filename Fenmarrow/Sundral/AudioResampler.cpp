// CAudioResampler: polyphase windowed-sinc rate conversion and channel mixing.
#include "AudioResampler.h"

#include "ResamplerTapLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// (a + b - 1) / b for a >= 0, b > 0.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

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
    stride_ = (kernel + sundral::kTapMultiple - 1) / sundral::kTapMultiple * sundral::kTapMultiple;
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

    // Everything queued is read out; only the k frames consumed leave the queue, so the last L
    // frames (and any partial frame) stay for the next call.
    if (interleaved_.size() < std::size_t(queued))
        interleaved_.resize(std::size_t(queued));
    queue_.Read(interleaved_.data(), int(queued), int(k * inCh));

    // Planar work buffer, each plane padded with zeros past its n frames for the tap loop.
    const int workCh = std::max(inCh, outCh);
    const std::int64_t ns = n + sundral::kTapMultiple; // plane stride
    if (planes_.size() < std::size_t(workCh) * std::size_t(ns))
        planes_.resize(std::size_t(workCh) * std::size_t(ns));
    float* work = planes_.data();
    const float* all = interleaved_.data();
    if (inCh == 2) {
        float* left = work;
        float* right = work + ns;
        for (std::int64_t f = 0; f < n; ++f) {
            left[f] = all[2 * f];
            right[f] = all[2 * f + 1];
        }
    } else {
        for (int ch = 0; ch < inCh; ++ch) {
            float* plane = work + ch * ns;
            for (std::int64_t f = 0; f < n; ++f)
                plane[f] = all[f * inCh + ch];
        }
    }
    for (int ch = 0; ch < workCh; ++ch)
        std::fill(work + ch * ns + n, work + (ch + 1) * ns, 0.0f);
    if (inCh != outCh) {
        float frame[kMaxChannels];
        for (std::int64_t f = 0; f < n; ++f) {
            for (int ch = 0; ch < inCh; ++ch)
                frame[ch] = work[ch * ns + f];
            for (int q = 0; q < outCh; ++q) {
                float v = 0.0f;
                for (int ch = 0; ch < inCh; ++ch)
                    v += mix_[std::size_t(ch)][std::size_t(q)] * frame[ch];
                work[q * ns + f] = v;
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
                dst[f * outCh + ch] = work[ch * ns + f + half_];
    } else if (out > 0) {
        // Output frame F sits at input frame F x src / dst, plus a remainder of that division;
        // the tap loop steps both (and the table row they give) from frame to frame instead of
        // dividing them out each time.
        const std::int64_t scaled0 = outputFrames_ * sourceRate_;
        const std::int64_t remainder = scaled0 % targetRate_;
        const std::int64_t stepRemainder = sourceRate_ % targetRate_;
        sundral::TapJob job;
        job.planes = work;
        job.planeStride = ns;
        job.channels = outCh;
        job.table = table_.data();
        job.stride = stride_;
        job.phases = kPhases;
        job.frames = out;
        job.out = dst;
        job.first = scaled0 / targetRate_ - T;
        job.phase = int(remainder * kPhases / targetRate_);
        job.rest = remainder * kPhases % targetRate_;
        job.remainder = remainder;
        job.target = targetRate_;
        job.stepWhole = sourceRate_ / targetRate_;
        job.stepRemainder = stepRemainder;
        job.phaseStep = int(stepRemainder * kPhases / targetRate_);
        job.restStep = stepRemainder * kPhases % targetRate_;
        sundral::ConvertFrames(job);
    }
    outputFrames_ += out;
    SafeArrayUnaccessData(sa);
    consumedFrames_ = T + k;
    *result = sa;
    return S_OK;
}
