// Trackbar arithmetic of the title properties dialog.
#include "DvdTrackbarModel.h"

#include <algorithm>

namespace {

// a * b / c without overflow for positions of many hours.
std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
    return std::int64_t((__int128(a) * b) / c);
}

} // namespace

int CDvdTrackbarModel::TickOf(std::int64_t position, std::int64_t duration) {
    const std::int64_t tick = MulDiv(std::max<std::int64_t>(position, 0), kRange, EffectiveDuration(duration));
    return int(std::clamp<std::int64_t>(tick, 0, kRange));
}

std::int64_t CDvdTrackbarModel::PositionOf(int tick, std::int64_t duration) {
    return MulDiv(std::clamp(tick, 0, kRange), EffectiveDuration(duration), kRange);
}

CDvdTrackbarModel::Selection CDvdTrackbarModel::InitialSelection(std::int64_t start, std::int64_t stop,
                                                                 std::int64_t duration) {
    if (start == -1 || stop == -1)
        return {};
    const int a = TickOf(start, duration), b = TickOf(stop, duration);
    return {std::min(a, b), std::max(a, b)};
}

CDvdTrackbarModel::Selection CDvdTrackbarModel::MarkStart(Selection current, int tick) {
    return {tick, std::max(tick, current.end)};
}

CDvdTrackbarModel::Selection CDvdTrackbarModel::MarkStop(Selection current, int tick) {
    return {std::min(current.start, tick), tick};
}
