// FrameRateConverter: decides, from the input pictures' start times, which picture fills each
// output slot of a fixed frame rate; pictures are dropped or repeated, never blended.
// The rate is the system's "frame rate x 100" value: 2500 is 25 fps, negative values are the
// NTSC rates (-2997 is 30000/1001, -2397 is 24000/1001). Pure arithmetic; one thread at a time.
#pragma once

#include "core/Types.h"

extern "C" {
#include <libavutil/rational.h>
}

#include <vector>

namespace codecs {

class FrameRateConverter {
public:
    // The exact rate for a "x 100" value; {0, 1} for 0 (keep the source rate).
    static AVRational RateFromHundredths(LONG hundredths);

    explicit FrameRateConverter(AVRational rate);
    AVRational Rate() const { return rate_; }
    // Length of one output slot in 100 ns (rounded).
    REFERENCE_TIME SlotDuration() const;

    // A new input picture starts at `start` (100 ns). Returns the start times of the output slots
    // that the previous picture fills (none when it is dropped, several when it is repeated).
    std::vector<REFERENCE_TIME> Advance(REFERENCE_TIME start);
    // End of the stream at `end`: the slots the last picture still fills.
    std::vector<REFERENCE_TIME> Finish(REFERENCE_TIME end);

private:
    REFERENCE_TIME SlotTime(std::int64_t n) const;
    std::vector<REFERENCE_TIME> SlotsBefore(REFERENCE_TIME limit);

    AVRational rate_;
    bool started_ = false;
    REFERENCE_TIME origin_ = 0;
    std::int64_t next_ = 0; // next slot to fill
};

} // namespace codecs
