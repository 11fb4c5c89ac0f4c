// Drop/repeat frame-rate conversion by time stamps.
#include "FrameRateConverter.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <cstdlib>

namespace codecs {

AVRational FrameRateConverter::RateFromHundredths(LONG hundredths) {
    if (hundredths == 0)
        return {0, 1};
    if (hundredths < 0) {
        // NTSC rates: the nominal whole rate x 1000/1001 (-2997 -> 30000/1001).
        long whole = (std::labs(long(hundredths)) * 1001 / 1000 + 50) / 100;
        return av_make_q(int(whole * 1000), 1001);
    }
    AVRational r = av_make_q(hundredths, 100);
    av_reduce(&r.num, &r.den, r.num, r.den, 1 << 30);
    return r;
}

FrameRateConverter::FrameRateConverter(AVRational rate) : rate_(rate) {}

REFERENCE_TIME FrameRateConverter::SlotDuration() const {
    return rate_.num > 0 ? av_rescale(10'000'000, rate_.den, rate_.num) : 0;
}

REFERENCE_TIME FrameRateConverter::SlotTime(std::int64_t n) const {
    return origin_ + av_rescale(n * 10'000'000, rate_.den, rate_.num);
}

std::vector<REFERENCE_TIME> FrameRateConverter::SlotsBefore(REFERENCE_TIME limit) {
    std::vector<REFERENCE_TIME> slots;
    while (SlotTime(next_) < limit)
        slots.push_back(SlotTime(next_++));
    return slots;
}

std::vector<REFERENCE_TIME> FrameRateConverter::Advance(REFERENCE_TIME start) {
    if (rate_.num <= 0)
        return {};
    if (!started_) {
        started_ = true;
        origin_ = start;
        next_ = 0;
        return {};
    }
    return SlotsBefore(start);
}

std::vector<REFERENCE_TIME> FrameRateConverter::Finish(REFERENCE_TIME end) {
    if (!started_ || rate_.num <= 0)
        return {};
    auto slots = SlotsBefore(end);
    if (slots.empty() && next_ == 0)
        slots.push_back(SlotTime(next_++)); // a single picture still gives one frame
    return slots;
}

} // namespace codecs
