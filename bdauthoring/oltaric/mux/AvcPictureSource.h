// AvcPictureSource: cuts an AVC elementary stream into pictures (access units; the two fields of
// a frame coded as field pictures make one picture) and places them in time: display order from
// the picture order count of each IDR period, decoding order delayed by the stream's reorder depth
// (VUI max_num_reorder_frames, else the reference frame count), so B-pyramid streams are stamped
// right. An access unit starts at a delimiter, parameter set or SEI that follows a coded slice, or
// at the first slice of a new picture; parameter sets ahead of the first delimiter are kept.
#pragma once

#include "AvcSyntax.h"
#include "PictureSource.h"
#include "StartCodeReader.h"

#include <deque>
#include <map>
#include <optional>

namespace oltaric {

class AvcPictureSource : public PictureSource {
public:
    void ParseHeaders(std::span<const std::uint8_t> head, ClipProgramInfo& info) override;
    bool Open(const std::string& path, const ClipProgramInfo& info) override;
    int Next(VideoPicture& picture) override;
    std::int64_t ReorderFields() const override { return 2 * reorderFrames_; }
    std::uint64_t Consumed() const override { return reader_.Consumed(); }
    std::uint64_t FileSize() const override { return reader_.FileSize(); }
    bool ReadFailed() const override { return reader_.ReadFailed(); }
    // Told by the slices (a last picture without the later slices of the others) or, for pictures
    // of one slice, by decoding the last group of pictures (AvcTailCheck).
    bool DroppedCutShortPicture() const override { return droppedLast_; }
    // level_idc of the first SPS (the decoder buffer size depends on it).
    int LevelIdc() const { return levelIdc_; }
    // The first parameter-set or slice-header field found out of range (Next then fails), or null.
    const char* DamagedField() const { return damagedField_; }

private:
    struct Unit {
        std::vector<std::uint8_t> data;
        bool hasSlice = false;
        AvcSliceHeader slice; // the first slice
        bool intra = true;    // every slice I (or SI)
        std::int64_t poc = 0;
        std::uint32_t lastFirstMb = 0; // first_mb_in_slice of its last slice
        std::uint64_t offset = 0;      // where its bytes (one run of the file) begin
    };
    struct Span {
        std::uint64_t offset = 0;
        std::size_t size = 0;
    };
    bool ReadUnit(Unit& unit);
    void Observe(int type, std::span<const std::uint8_t> nal, Unit& unit);
    std::int64_t ComputePoc(const AvcSliceHeader& h);
    bool IsSecondField(const Unit& first, const Unit& next) const;

    StartCodeReader reader_;
    std::vector<std::uint8_t> carry_;
    int carryType_ = -1;
    std::map<int, AvcSps> sps_;
    std::map<int, AvcPps> pps_;
    AvcSps active_;
    int levelIdc_ = 0;
    const char* damagedField_ = nullptr;
    std::int64_t reorderFrames_ = 0;
    bool reorderFixed_ = false;
    // picture order count state
    std::int64_t prevPocMsb_ = 0;
    std::int64_t prevPocLsb_ = 0;
    std::int64_t frameNumOffset_ = 0;
    std::int64_t prevFrameNum_ = 0;
    // display placement
    std::int64_t periodBase_ = 0;
    std::int64_t periodEnd_ = 0;
    std::int64_t decodeFrames_ = 0;
    bool firstPicture_ = true;
    std::optional<Unit> held_;
    bool end_ = false;
    std::uint32_t lastFirstMb_[2] = {0, 0}; // the highest of any picture: frames [0], fields [1]
    bool droppedLast_ = false;
    // For the check of the last picture: the parameter sets by id, and where the pictures given
    // out since the last IDR lie in the file (read again only for the check; not kept past
    // kMaxTailBytes, the check is then left out).
    std::string path_;
    std::map<int, std::vector<std::uint8_t>> spsBytes_, ppsBytes_;
    std::vector<Span> tail_;
    std::size_t tailBytes_ = 0;
    bool tailTooLong_ = false;
    bool CutShort(const Unit& last);
};

} // namespace oltaric
