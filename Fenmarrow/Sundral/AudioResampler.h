// CAudioResampler ("Sundral.AudioResampler"): converts interleaved 32-bit float audio from one
// sample rate and channel count to another. Polyphase windowed-sinc interpolation with 4,096
// phases per input frame; channels through a fixed mixing matrix. The caller pushes blocks of any
// length and pulls what can be converted; the last L input frames stay queued for the next call.
//
// Output frame F lies at input position F x source rate / target rate (in whole frames and a
// remainder), kept as exact integers, so long conversions do not drift. The tap loop is in
// ResamplerTapLoop.
// Threads: apartment model, one caller at a time; the input queue has its own lock.
// Ownership: arrays passed in stay the caller's; returned arrays become the caller's.
#pragma once

#include "AudioQueue.h"
#include "MixMatrix.h"
#include "SundralInterfaces.h"

#include "core/ComObject.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace sundral {
// Allocates on cache-line boundaries, so that no vector load of a table row straddles two lines.
template <class T> struct LineAligned {
    using value_type = T;
    static constexpr std::align_val_t kAlign{64};
    LineAligned() = default;
    template <class U> LineAligned(const LineAligned<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, kAlign); }
    template <class U> bool operator==(const LineAligned<U>&) const { return true; }
};
} // namespace sundral

class CAudioResampler : public core::ComObject<IAudioResampler> {
public:
    static constexpr int kPhases = 4096;
    static constexpr int kMaxChannels = 8;
    // Longer kernels are refused: the table holds 4,096 x L floats.
    static constexpr int kMaxKernelLength = 1023;

    // E_FAIL for a kernel length that is not positive and odd; E_INVALIDARG for rates that are
    // not positive, channel counts outside 1 ... 8 or a kernel longer than kMaxKernelLength.
    STDMETHODIMP Initialize(long nOrigRate, long nNewRate, short nOrigChannels, short nNewChannels,
                            short nKernelLength) override;
    // E_INVALIDARG for an array that is not a VT_R4 vector.
    STDMETHODIMP AddBlock(SAFEARRAY* psaInput) override;
    // E_UNEXPECTED before a successful Initialize.
    STDMETHODIMP GetProcessedBlock(SAFEARRAY** ppsaConverted) override;
    STDMETHODIMP Reset() override;

    std::int64_t QueuedFloats() const { return queue_.GetCount(); }
    int HalfLength() const { return half_; }
    float Cutoff() const { return cutoff_; }

private:
    void BuildTable();

    long sourceRate_ = 0, targetRate_ = 0;
    short sourceChannels_ = 0, targetChannels_ = 0;
    int length_ = 0, half_ = 0;
    int stride_ = 0; // taps of a table row: length_ rounded up to whole vectors, the rest zero
    float cutoff_ = 0.0f;
    std::vector<float, sundral::LineAligned<float>> table_; // kPhases rows of stride_ taps
    std::int64_t outputFrames_ = 0;   // output frames made so far
    std::int64_t consumedFrames_ = 0; // input frames consumed so far (T)
    sundral::MixMatrix mix_{};
    CAudioQueue queue_;
    // Work buffers of GetProcessedBlock, kept from call to call so that a block costs no
    // allocation: the queued floats as read, and the planes the tap loop reads.
    std::vector<float> interleaved_;
    std::vector<float> planes_;
};
