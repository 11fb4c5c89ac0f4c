// AVC (H.264) syntax the multiplexer needs: the RBSP of a NAL unit (emulation-prevention bytes
// removed), the exp-Golomb reader over it, the sequence parameter set in full (scaling lists,
// every picture-order-count type, VUI with HRD and bitstream restrictions) and the first fields
// of a slice header. Parsers read a copy and never past it; a field past the end reads as 0 and
// marks the result incomplete. Every value is checked where it is read against the range the
// coding standard allows (and the picture size against the level's frame-size limit); a value
// out of range makes the result not ok and names the field in `badField`.
#pragma once

#include "ClipRecords.h"
#include "bits/BitReader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace oltaric {

// The NAL unit's payload after its header byte, with every 00 00 03 turned into 00 00.
std::vector<std::uint8_t> AvcRbsp(std::span<const std::uint8_t> nal, std::size_t maxBytes = 4096);

std::uint32_t ReadUe(bits::BitReader& r);
// The signed value of a ue(v) code; the one code past the 32-bit range (2^32 - 1) fails the reader.
std::int32_t ReadSe(bits::BitReader& r);

// The largest frame size in macroblocks of a level_idc (level 6.2's for levels it does not know).
int AvcMaxFrameMbs(int levelIdc);

struct AvcSps {
    bool ok = false;
    const char* badField = nullptr; // the first syntax element out of range
    int profileIdc = 0;
    int levelIdc = 0;
    int spsId = 0;
    int chromaFormatIdc = 1;
    bool separateColourPlane = false;
    int log2MaxFrameNum = 4;
    int pocType = 0;
    int log2MaxPocLsb = 4;
    bool deltaPicOrderAlwaysZero = false;
    std::int32_t offsetForNonRefPic = 0;
    std::int32_t offsetForTopToBottomField = 0;
    std::vector<std::int32_t> offsetForRefFrame;
    int maxNumRefFrames = 0;
    int widthMbs = 0;
    int heightMapUnits = 0;
    bool frameMbsOnly = true;
    bool mbaff = false;
    int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    int width = 0;  // after cropping
    int height = 0; // after cropping
    bool vui = false;
    int aspectRatioIdc = 0;
    int sarWidth = 0, sarHeight = 0;
    bool timing = false;
    std::uint32_t numUnitsInTick = 0;
    std::uint32_t timeScale = 0;
    bool fixedFrameRate = false;
    bool picStructPresent = false;
    bool bitstreamRestriction = false;
    int maxNumReorderFrames = -1;
    int maxDecFrameBuffering = -1;
};

// `nal` starts at the NAL header byte (type 7).
AvcSps ParseAvcSpsNal(std::span<const std::uint8_t> nal);

// Writes the SPS attributes into the record: VideoLevel, the two bit widths, VideoFormat,
// PictureWidth/Height, AspectRatio and FrameRate (frame rate = time_scale / (2 x units a tick)).
void ApplyAvcSps(const AvcSps& sps, ClipProgramInfo& info);

// `buffer` holds 00 00 00 01 (or 00 00 01) and an SPS NAL unit. 0 when parsed, -1 when not an SPS.
int ParseAvcSps(std::span<const std::uint8_t> buffer, ClipProgramInfo& info);

struct AvcSliceHeader {
    bool ok = false;
    const char* badField = nullptr;
    int nalType = 0;
    int nalRefIdc = 0;
    std::uint32_t firstMb = 0;
    int sliceType = 0; // 0-9
    int ppsId = 0;
    std::uint32_t frameNum = 0;
    bool fieldPic = false;
    bool bottomField = false;
    std::uint32_t idrPicId = 0;
    std::uint32_t pocLsb = 0;
    std::int32_t deltaPocBottom = 0;
    std::int32_t deltaPoc[2] = {0, 0};
    bool IsIntra() const { return sliceType % 5 == 2 || sliceType % 5 == 4; }
    bool IsB() const { return sliceType % 5 == 1; }
};

// `nal` starts at the NAL header byte of a slice (type 1 or 5). `bottomPocPresent` is the PPS's
// bottom_field_pic_order_in_frame_present_flag (only the bottom delta depends on it).
AvcSliceHeader ParseAvcSliceHeader(std::span<const std::uint8_t> nal, const AvcSps& sps, bool bottomPocPresent);

// The PPS fields the slice header depends on: {pps id, sps id, bottom_field_pic_order_in_frame_present}.
struct AvcPps {
    bool ok = false;
    const char* badField = nullptr;
    int ppsId = 0;
    int spsId = 0;
    bool bottomPocPresent = false;
};
AvcPps ParseAvcPpsNal(std::span<const std::uint8_t> nal);

} // namespace oltaric
