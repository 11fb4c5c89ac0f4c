// Vc1PictureSource: cuts a VC-1 advanced-profile elementary stream into pictures (sequence and
// entry-point headers go with the frame after them; both fields of a field-interlaced frame make
// one picture) and places them: B and BI pictures are shown when decoded, I, P and skipped
// pictures one frame later plus one frame for each B or BI picture that follows them. The
// picture type comes from PTYPE, or from FPTYPE for field-interlaced frames.
#pragma once

#include "PictureSource.h"
#include "StartCodeReader.h"

#include <deque>

namespace oltaric {

// Picture types of a VC-1 frame header.
enum Vc1PictureType { kVc1I = 1, kVc1P = 2, kVc1B = 3, kVc1BI = 4, kVc1Skipped = 5 };

// The type of the frame whose header starts at `header` (the bytes after 00 00 01 0D).
int Vc1PictureTypeOf(std::span<const std::uint8_t> header, bool interlace);

class Vc1PictureSource : public PictureSource {
public:
    void ParseHeaders(std::span<const std::uint8_t> head, ClipProgramInfo& info) override;
    bool Open(const std::string& path, const ClipProgramInfo& info) override;
    int Next(VideoPicture& picture) override;
    std::int64_t ReorderFields() const override { return 2; }
    std::uint64_t Consumed() const override { return reader_.Consumed(); }
    std::uint64_t FileSize() const override { return reader_.FileSize(); }
    bool ReadFailed() const override { return reader_.ReadFailed(); }

private:
    struct Coded {
        VideoPicture pic;
        int type = 0;
    };
    bool ReadPicture(Coded& out);
    int FillGroup();

    StartCodeReader reader_;
    bool interlace_ = false;
    std::vector<std::uint8_t> carry_;
    int carryCode_ = -1;
    bool end_ = false;
    std::deque<Coded> lookahead_;
    std::deque<VideoPicture> ready_;
    std::int64_t decoded_ = 0;
};

} // namespace oltaric
