// AudioBufferModel: FIFO of the frames held, oldest first.
#include "AudioBufferModel.h"

namespace oltaric {

void AudioBufferModel::BeginFrame(std::uint64_t pts) { frames_.push_back({pts, 0}); }

void AudioBufferModel::Add(std::uint32_t bytes) {
    if (frames_.empty())
        frames_.push_back({0, 0});
    frames_.back().bytes += bytes;
    occupancy_ += bytes;
}

void AudioBufferModel::MakeRoom(std::uint64_t& time, std::uint64_t spacing) {
    while (occupancy_ + 368 >= capacity_ && frames_.size() > 1) {
        std::uint64_t o = frames_.front().pts * 300;
        if (o > time) {
            std::uint64_t t = spacing ? o / spacing * spacing : o;
            if (t > time)
                time = t;
        }
        occupancy_ -= frames_.front().bytes;
        frames_.pop_front();
    }
}

} // namespace oltaric
