// The title properties dialog's trackbar without widgets: positions (100 ns units) to ticks of
// the 0..1000 range and back, and the selection that shows the start and stop marks. A duration
// of 0 or less counts as 1, as the dialog reads it from a graph that may not know it.
#pragma once

#include <cstdint>

class CDvdTrackbarModel {
public:
    static constexpr int kRange = 1000;

    struct Selection {
        int start = 0;
        int end = 0;
        bool operator==(const Selection&) const = default;
    };

    static std::int64_t EffectiveDuration(std::int64_t duration) { return duration > 0 ? duration : 1; }
    // p * 1000 / d, within 0..1000.
    static int TickOf(std::int64_t position, std::int64_t duration);
    // t * d / 1000.
    static std::int64_t PositionOf(int tick, std::int64_t duration);
    // The selection of a title's marks when both are set, else none (0..0).
    static Selection InitialSelection(std::int64_t start, std::int64_t stop, std::int64_t duration);
    // The start mark at the tick: the selection runs from it to the larger of it and the old end.
    static Selection MarkStart(Selection current, int tick);
    // The stop mark at the tick: from the smaller of the old start and it, to it.
    static Selection MarkStop(Selection current, int tick);
};
