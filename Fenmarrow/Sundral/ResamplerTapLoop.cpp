// The resampler's tap loop. Each channel's dot product runs on four partial sums in vectors of
// eight lanes, and the two channels of a pair share each load of the taps. The lanes of eight
// results (four stereo frames) are then added up together, neighbour with neighbour, and stored at
// once; a result differs from one running sum only by float rounding.
//
// On x86-64 the loop is built twice, for processors with AVX2 and fused multiply-add (x86-64-v3)
// and for the baseline (two SSE halves a vector), and the loader picks one for the processor. This
// file is built with multiply-add contraction, so where the processor fuses them a product and its
// sum are rounded once instead of twice.
#include "ResamplerTapLoop.h"

#include "SimdClones.h"

#include <cstring>

namespace sundral {
namespace {

typedef float Lanes __attribute__((vector_size(32)));
constexpr int kLanes = 8;
static_assert(kTapMultiple == 2 * kLanes);

// Vectors go by reference only, and the helpers are always inlined into the clones.
[[gnu::always_inline]] inline void Load(Lanes& v, const float* p) { std::memcpy(&v, p, sizeof v); }

// First round of the lane sums: a's and b's lanes alternating, each the sum of two neighbours.
[[gnu::always_inline]] inline void AddNeighbours(const Lanes& a, const Lanes& b, Lanes& t) {
    t = __builtin_shufflevector(a, b, 0, 8, 2, 10, 4, 12, 6, 14) + __builtin_shufflevector(a, b, 1, 9, 3, 11, 5, 13, 7, 15);
}

// The last two rounds over four first-round results t[0] ... t[3] (of v[0] ... v[7]): out[i] is
// the sum of v[i]'s lanes.
[[gnu::always_inline]] inline void StoreSums(const Lanes* t, float* out) {
    // u[i]: the sums of v[4i] ... v[4i+3] over the low half, then over the high half
    Lanes u0 = __builtin_shufflevector(t[0], t[1], 0, 1, 8, 9, 4, 5, 12, 13) +
               __builtin_shufflevector(t[0], t[1], 2, 3, 10, 11, 6, 7, 14, 15);
    Lanes u1 = __builtin_shufflevector(t[2], t[3], 0, 1, 8, 9, 4, 5, 12, 13) +
               __builtin_shufflevector(t[2], t[3], 2, 3, 10, 11, 6, 7, 14, 15);
    Lanes w = __builtin_shufflevector(u0, u1, 0, 1, 2, 3, 8, 9, 10, 11) +
              __builtin_shufflevector(u0, u1, 4, 5, 6, 7, 12, 13, 14, 15);
    std::memcpy(out, &w, sizeof w);
}

// Lane-wise partial sums of two channels at once with one load of the taps.
[[gnu::always_inline]] inline void Dot2(const float* a, const float* b, const float* taps, int length, Lanes& sumA,
                                        Lanes& sumB) {
    Lanes a0 = {}, a1 = {}, a2 = {}, a3 = {}, b0 = {}, b1 = {}, b2 = {}, b3 = {};
    Lanes k0, k1, k2, k3, x0, x1, x2, x3;
    int t = 0;
    for (; t + 4 * kLanes <= length; t += 4 * kLanes) {
        Load(k0, taps + t);
        Load(k1, taps + t + kLanes);
        Load(k2, taps + t + 2 * kLanes);
        Load(k3, taps + t + 3 * kLanes);
        Load(x0, a + t);
        Load(x1, a + t + kLanes);
        Load(x2, a + t + 2 * kLanes);
        Load(x3, a + t + 3 * kLanes);
        a0 += x0 * k0;
        a1 += x1 * k1;
        a2 += x2 * k2;
        a3 += x3 * k3;
        Load(x0, b + t);
        Load(x1, b + t + kLanes);
        Load(x2, b + t + 2 * kLanes);
        Load(x3, b + t + 3 * kLanes);
        b0 += x0 * k0;
        b1 += x1 * k1;
        b2 += x2 * k2;
        b3 += x3 * k3;
    }
    if (t < length) { // the last kTapMultiple taps
        Load(k0, taps + t);
        Load(k1, taps + t + kLanes);
        Load(x0, a + t);
        Load(x1, a + t + kLanes);
        a0 += x0 * k0;
        a1 += x1 * k1;
        Load(x0, b + t);
        Load(x1, b + t + kLanes);
        b0 += x0 * k0;
        b1 += x1 * k1;
    }
    sumA = (a0 + a2) + (a1 + a3);
    sumB = (b0 + b2) + (b1 + b3);
}

// The same for one channel.
[[gnu::always_inline]] inline void Dot1(const float* a, const float* taps, int length, Lanes& sum) {
    Lanes a0 = {}, a1 = {}, a2 = {}, a3 = {};
    Lanes k0, k1, k2, k3, x0, x1, x2, x3;
    int t = 0;
    for (; t + 4 * kLanes <= length; t += 4 * kLanes) {
        Load(k0, taps + t);
        Load(k1, taps + t + kLanes);
        Load(k2, taps + t + 2 * kLanes);
        Load(k3, taps + t + 3 * kLanes);
        Load(x0, a + t);
        Load(x1, a + t + kLanes);
        Load(x2, a + t + 2 * kLanes);
        Load(x3, a + t + 3 * kLanes);
        a0 += x0 * k0;
        a1 += x1 * k1;
        a2 += x2 * k2;
        a3 += x3 * k3;
    }
    if (t < length) {
        Load(k0, taps + t);
        Load(k1, taps + t + kLanes);
        Load(x0, a + t);
        Load(x1, a + t + kLanes);
        a0 += x0 * k0;
        a1 += x1 * k1;
    }
    sum = (a0 + a2) + (a1 + a3);
}

// The input position of the output frame at hand, stepped from frame to frame.
struct Position {
    std::int64_t first, remainder, rest;
    int phase;

    explicit Position(const TapJob& job)
        : first(job.first), remainder(job.remainder), rest(job.rest), phase(job.phase) {}

    [[gnu::always_inline]] void Step(const TapJob& job) {
        first += job.stepWhole;
        remainder += job.stepRemainder;
        phase += job.phaseStep;
        rest += job.restStep;
        if (rest >= job.target) { // a whole row more
            rest -= job.target;
            ++phase;
        }
        if (remainder >= job.target) { // a whole frame more: row 0 of the next frame
            remainder -= job.target;
            ++first;
            phase -= job.phases;
        }
    }
};

// Two channels: four frames at a time, their eight results stored together.
[[gnu::always_inline]] inline void ConvertStereo(const TapJob& job) {
    Position at(job);
    const float* left = job.planes;
    const float* right = job.planes + job.planeStride;
    const std::size_t stride = std::size_t(job.stride);
    float* dst = job.out;
    Lanes t[4], a, b;
    std::int64_t f = 0;
    for (; f + 4 <= job.frames; f += 4, dst += 8) {
        for (int i = 0; i < 4; ++i) {
            Dot2(left + at.first, right + at.first, job.table + std::size_t(at.phase) * stride, job.stride, a, b);
            AddNeighbours(a, b, t[i]);
            at.Step(job);
        }
        StoreSums(t, dst);
    }
    if (f < job.frames) {
        const int left4 = int(job.frames - f);
        for (int i = 0; i < 4; ++i) {
            if (i < left4) {
                Dot2(left + at.first, right + at.first, job.table + std::size_t(at.phase) * stride, job.stride, a, b);
                AddNeighbours(a, b, t[i]);
                at.Step(job);
            } else {
                t[i] = Lanes{};
            }
        }
        float last[8];
        StoreSums(t, last);
        std::memcpy(dst, last, std::size_t(2 * left4) * sizeof(float));
    }
}

// Any channel count: the results, in the output's order, wait in `pending` until eight of them
// are added up at once (a pair that arrives with seven waiting puts its second in the ninth place).
[[gnu::always_inline]] inline void ConvertAny(const TapJob& job) {
    Position at(job);
    const std::int64_t ps = job.planeStride;
    const int channels = job.channels;
    Lanes pending[9], t[4];
    int waiting = 0;
    float* dst = job.out;
    for (std::int64_t f = 0; f < job.frames; ++f) {
        const float* taps = job.table + std::size_t(at.phase) * std::size_t(job.stride);
        const float* in = job.planes + at.first;
        for (int ch = 0; ch < channels;) {
            if (ch + 2 <= channels) {
                Dot2(in + ch * ps, in + (ch + 1) * ps, taps, job.stride, pending[waiting], pending[waiting + 1]);
                waiting += 2;
                ch += 2;
            } else {
                Dot1(in + ch * ps, taps, job.stride, pending[waiting]);
                ++waiting;
                ++ch;
            }
            if (waiting >= 8) {
                for (int i = 0; i < 4; ++i)
                    AddNeighbours(pending[2 * i], pending[2 * i + 1], t[i]);
                StoreSums(t, dst);
                dst += 8;
                waiting -= 8;
                if (waiting > 0)
                    pending[0] = pending[8];
            }
        }
        at.Step(job);
    }
    if (waiting > 0) {
        for (int i = waiting; i < 8; ++i)
            pending[i] = Lanes{};
        for (int i = 0; i < 4; ++i)
            AddNeighbours(pending[2 * i], pending[2 * i + 1], t[i]);
        float last[8];
        StoreSums(t, last);
        std::memcpy(dst, last, std::size_t(waiting) * sizeof(float));
    }
}

} // namespace

SUNDRAL_SIMD_CLONES void ConvertFrames(const TapJob& job) {
    if (job.channels == 2)
        ConvertStereo(job);
    else
        ConvertAny(job);
}

} // namespace sundral
