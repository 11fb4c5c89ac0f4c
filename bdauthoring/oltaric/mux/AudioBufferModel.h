// AudioBufferModel: the audio packetizer's model of the player's audio buffer. Frames enter when
// their packets are sent and leave at their presentation time; when the next packet would not
// fit, the arrival clock waits for the oldest frame to leave.
#pragma once

#include <cstdint>
#include <deque>

namespace oltaric {

class AudioBufferModel {
public:
    explicit AudioBufferModel(std::uint32_t capacity = 0) : capacity_(capacity) {}
    void SetCapacity(std::uint32_t capacity) { capacity_ = capacity; }
    std::uint32_t Capacity() const { return capacity_; }
    std::uint32_t Occupancy() const { return occupancy_; }

    // Opens a frame presented at `pts` (90 kHz).
    void BeginFrame(std::uint64_t pts);
    // Adds bytes of the newest frame.
    void Add(std::uint32_t bytes);
    // Before a packet: frees room for one more, moving `time` (27 MHz) to the removal time of
    // every frame that has to leave first, rounded down to `spacing` but never backwards.
    void MakeRoom(std::uint64_t& time, std::uint64_t spacing);

private:
    struct Frame {
        std::uint64_t pts;
        std::uint32_t bytes;
    };
    std::deque<Frame> frames_;
    std::uint32_t occupancy_ = 0;
    std::uint32_t capacity_;
};

} // namespace oltaric
