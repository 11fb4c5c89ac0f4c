// The capacity check of the video disc targets, without windows: the size a transfer will take,
// whether it fits beside what the burn folder holds and what is already queued, and the lower
// video bit rate that would make it fit.
#pragma once

#include <cstdint>

// Single and double layer DVD, bytes.
inline constexpr std::int64_t kDvdSingleLayer = 4'700'000'000LL;
inline constexpr std::int64_t kDvdDoubleLayer = 8'500'000'000LL;
// The fill gauge's range.
inline constexpr int kFillGaugeRange = 1000;
// Bit rates at or below this (kbit/s) are not offered.
inline constexpr int kLowestOfferedRate = 500;

// seconds x 1000 x (video + audio kbit/s) x 0.125, truncated to bytes.
std::int64_t TransferEstimate(double seconds, int videoKbit, int audioKbit);
// The estimate with the program stream's multiplexing margin (3 %).
std::int64_t WithMuxMargin(std::int64_t estimate);

struct CapacityDecision {
    enum Kind { Fits, LowerRate, NoRoom } kind = Fits;
    int newVideoKbit = 0;     // for LowerRate
    std::int64_t estimate = 0; // bytes, without the margin
};

// existing: the burn folder's transfer files; queued: the estimates of tasks still queued for the
// target (with their margin). A duration of 0 never divides: it fits or has no room.
CapacityDecision DecideCapacity(double seconds, int videoKbit, int audioKbit, std::int64_t existing,
                                std::int64_t queued, std::int64_t capacity);

// The gauge position: bytes x 1000 / capacity (more than 1000 when over).
int FillGaugePosition(std::int64_t bytes, std::int64_t capacity);
