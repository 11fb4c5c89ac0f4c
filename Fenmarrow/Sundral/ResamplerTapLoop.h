// The resampler's tap loop: for each output frame of a block, the dot product of one table row
// with the planar input at the frame's position, for every channel. The position is stepped in
// whole frames, table rows and an exact remainder, so no frame needs a division.
#pragma once

#include <cstdint>

namespace sundral {

// Table rows and the planes of a block are padded with zeros to a multiple of this many taps, so
// the loop has no scalar tail (a zero tap adds exactly nothing).
constexpr int kTapMultiple = 16;

// One block's rate conversion: where the first output frame lies and how each frame steps on.
struct TapJob {
    const float* planes = nullptr; // channel ch at ch x planeStride, frame 0 = the first frame queued
    std::int64_t planeStride = 0;  // at least the frames read + kTapMultiple, the rest zero
    int channels = 0;
    const float* table = nullptr;  // `phases` rows of `stride` taps
    int stride = 0;                // a multiple of kTapMultiple
    int phases = 0;
    std::int64_t frames = 0;       // output frames to make
    float* out = nullptr;          // interleaved, `channels` floats a frame
    // The first frame's input position: `first` whole frames from frame 0 of the planes and
    // `remainder` / target of a frame, which is row `phase` of the table and `rest` / target of a
    // row (remainder x phases = phase x target + rest).
    std::int64_t first = 0;
    std::int64_t remainder = 0;
    int phase = 0;
    std::int64_t rest = 0;
    std::int64_t target = 1;
    // Per output frame the position moves by stepWhole frames and stepRemainder / target, that is
    // by phaseStep rows and restStep / target of a row.
    std::int64_t stepWhole = 0;
    std::int64_t stepRemainder = 0;
    int phaseStep = 0;
    std::int64_t restStep = 0;
};

// Fills job.out with job.frames x job.channels results.
void ConvertFrames(const TapJob& job);

} // namespace sundral
