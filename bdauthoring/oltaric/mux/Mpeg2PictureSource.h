// Mpeg2PictureSource: cuts an MPEG-2 video elementary stream into pictures (sequence, GOP and
// picture headers go with the picture they precede; two field pictures make one picture) and
// places them in time: display order from the temporal references of each GOP (rebased at every
// GOP header), durations from picture_structure, repeat_first_field and top_field_first, so soft
// telecine plays at its real speed.
#pragma once

#include "PictureSource.h"
#include "StartCodeReader.h"

#include <deque>

namespace oltaric {

class Mpeg2PictureSource : public PictureSource {
public:
    void ParseHeaders(std::span<const std::uint8_t> head, ClipProgramInfo& info) override;
    bool Open(const std::string& path, const ClipProgramInfo& info) override;
    int Next(VideoPicture& picture) override;
    std::int64_t ReorderFields() const override { return reorder_; }
    std::uint64_t Consumed() const override { return reader_.Consumed(); }
    std::uint64_t FileSize() const override { return reader_.FileSize(); }
    bool ReadFailed() const override { return reader_.ReadFailed(); }
    bool DroppedCutShortPicture() const override { return droppedLast_; }

private:
    struct Coded {
        VideoPicture pic;
        int temporalReference = 0;
        int type = 0;
        int structure = 3;
        bool secondFieldDue = false;
        int lastSliceRow = 0; // the highest slice start code (slice_vertical_position)
    };
    // Reads one coded picture; false at the end of the stream.
    bool ReadPicture(Coded& out, bool& gopStart);
    int FillGop();
    void Place(std::vector<Coded>& gop);

    StartCodeReader reader_;
    std::vector<std::uint8_t> carry_; // headers read ahead of the next picture
    int carryCode_ = -1;
    bool end_ = false;
    bool progressiveSequence_ = false;
    std::deque<VideoPicture> ready_;
    std::vector<Coded> pendingGop_;
    std::int64_t base_ = 0;
    std::int64_t reorder_ = 0;
    bool placedFirst_ = false;
    int sliceRows_[2] = {0, 0}; // the most slice rows of a frame picture [0] and a field pair [1]
    bool droppedLast_ = false;
};

} // namespace oltaric
