// Disc capacity arithmetic of the video disc targets.
#include "devices/DvdCapacity.h"

#include <cmath>
#include <limits>

std::int64_t TransferEstimate(double seconds, int videoKbit, int audioKbit) {
    const double ms = seconds * 1000.0;
    const double bytes = ms * (double(videoKbit) + double(audioKbit)) * 0.125;
    if (!std::isfinite(bytes) || bytes <= 0)
        return 0;
    if (bytes >= double(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(bytes);
}

std::int64_t WithMuxMargin(std::int64_t estimate) {
    if (estimate > std::numeric_limits<std::int64_t>::max() / 103 * 100)
        return std::numeric_limits<std::int64_t>::max();
    return estimate + estimate * 3 / 100;
}

CapacityDecision DecideCapacity(double seconds, int videoKbit, int audioKbit, std::int64_t existing,
                                std::int64_t queued, std::int64_t capacity) {
    CapacityDecision d;
    d.estimate = TransferEstimate(seconds, videoKbit, audioKbit);
    const std::int64_t taken = existing + queued;
    if (taken <= capacity && WithMuxMargin(d.estimate) <= capacity - taken)
        return d;
    const double ms = seconds * 1000.0;
    if (!(ms > 0)) {
        d.kind = CapacityDecision::NoRoom;
        return d;
    }
    // What is left, less the margin and the audio, is the video's.
    const double free = double(capacity - taken) / 1.03;
    const double videoBytes = free - ms * double(audioKbit) * 0.125;
    const double rate = videoBytes * 8.0 / ms;
    if (!(rate > kLowestOfferedRate)) {
        d.kind = CapacityDecision::NoRoom;
        return d;
    }
    d.kind = CapacityDecision::LowerRate;
    d.newVideoKbit = rate >= double(videoKbit) ? videoKbit : int(rate);
    return d;
}

int FillGaugePosition(std::int64_t bytes, std::int64_t capacity) {
    if (capacity <= 0 || bytes <= 0)
        return 0;
    // bytes x 1000 / capacity without overflowing the product.
    const std::int64_t pos = bytes / capacity * kFillGaugeRange + (bytes % capacity) * kFillGaugeRange / capacity;
    return pos > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(pos);
}
