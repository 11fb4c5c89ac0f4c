// FramePeriod: the exact frame period of a BD frame-rate code as a rational number, and the
// 90 kHz time of a count of fields from an origin, floor(fields x 90000 x den / (2 x num)), in
// 64-bit arithmetic. Every video packetizer stamps its pictures through this one table, so times
// never drift (23.976 fps is not 3753 ticks a frame) and 50/59.94 fps are real frame rates.
#pragma once

#include <cstdint>

namespace oltaric {

class FramePeriod {
public:
    // Codes: 1 23.976, 2 24, 3 25, 4 29.97, 6 50, 7 59.94; any other gives an invalid period.
    static FramePeriod FromRateCode(int code);
    FramePeriod() = default;
    FramePeriod(std::uint32_t num, std::uint32_t den) : num_(num), den_(den) {}

    bool Valid() const { return num_ != 0 && den_ != 0; }
    // Frames per second as num / den.
    std::uint32_t Num() const { return num_; }
    std::uint32_t Den() const { return den_; }
    // 90 kHz ticks of `fields` fields (two fields a frame), rounded down.
    std::int64_t FieldTicks(std::int64_t fields) const;
    // One frame, rounded down (3753 for 23.976 fps, 1501 for 59.94 fps).
    std::uint32_t FrameTicks() const { return std::uint32_t(FieldTicks(2)); }

private:
    std::uint32_t num_ = 0;
    std::uint32_t den_ = 0;
};

} // namespace oltaric
