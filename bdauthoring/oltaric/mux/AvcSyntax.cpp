// AVC syntax readers over an RBSP copy, with bits::BitReader.
#include "AvcSyntax.h"

#include <cmath>

namespace oltaric {

std::vector<std::uint8_t> AvcRbsp(std::span<const std::uint8_t> nal, std::size_t maxBytes) {
    std::vector<std::uint8_t> out;
    out.reserve(std::min(nal.size(), maxBytes));
    int zeros = 0;
    for (std::size_t i = 1; i < nal.size() && out.size() < maxBytes; ++i) {
        std::uint8_t b = nal[i];
        if (zeros >= 2 && b == 3) {
            zeros = 0;
            continue;
        }
        zeros = b == 0 ? zeros + 1 : 0;
        out.push_back(b);
    }
    return out;
}

std::uint32_t ReadUe(bits::BitReader& r) {
    int z = 0;
    while (r.ok() && r.GetBits(1) == 0 && z < 32)
        ++z;
    if (!r.ok() || z >= 32) {
        r.Fail();
        return 0;
    }
    return std::uint32_t((std::uint64_t(1) << z) - 1 + r.GetBits(unsigned(z)));
}

std::int32_t ReadSe(bits::BitReader& r) {
    const std::uint64_t k = ReadUe(r);
    if (k == 0xFFFFFFFFu) { // +2^31 does not fit
        r.Fail();
        return 0;
    }
    return (k & 1) ? std::int32_t((k + 1) / 2) : std::int32_t(-std::int64_t(k / 2));
}

int AvcMaxFrameMbs(int levelIdc) {
    // MaxFS of the level limits table, by level_idc (9 is level 1b).
    static constexpr struct {
        int level, maxFs;
    } kLevels[] = {{9, 99},     {10, 99},    {11, 396},   {12, 396},   {13, 396},   {20, 396},
                   {21, 792},   {22, 1620},  {30, 1620},  {31, 3600},  {32, 5120},  {40, 8192},
                   {41, 8192},  {42, 8704},  {50, 22080}, {51, 36864}, {52, 36864}, {60, 139264},
                   {61, 139264}, {62, 139264}};
    for (const auto& l : kLevels)
        if (l.level == levelIdc)
            return l.maxFs;
    return 139264;
}

namespace {

// A value read from the stream and checked against its range: outside it, the reader fails and
// the field is named (the first one only).
class Checked {
public:
    Checked(bits::BitReader& r, const char*& badField) : r_(r), bad_(badField) {}
    // ue(v) in [lo, hi].
    std::int64_t Ue(const char* field, std::int64_t lo, std::int64_t hi) {
        const std::int64_t v = ReadUe(r_);
        return Range(field, v, lo, hi);
    }
    std::int64_t Se(const char* field, std::int64_t lo, std::int64_t hi) {
        const std::int64_t v = ReadSe(r_);
        return Range(field, v, lo, hi);
    }
    std::int64_t Range(const char* field, std::int64_t v, std::int64_t lo, std::int64_t hi) {
        if (r_.ok() && (v < lo || v > hi))
            Bad(field);
        return r_.ok() ? v : lo;
    }
    void Bad(const char* field) {
        if (!bad_)
            bad_ = field;
        r_.Fail();
    }

private:
    bits::BitReader& r_;
    const char*& bad_;
};

void SkipScalingList(bits::BitReader& r, Checked& c, int size) {
    int last = 8, next = 8;
    for (int j = 0; j < size && r.ok(); ++j) {
        if (next != 0)
            next = int((last + c.Se("delta_scale", -128, 127) + 256) % 256);
        last = next == 0 ? last : next;
    }
}

void SkipHrd(bits::BitReader& r, Checked& c) {
    const std::int64_t count = c.Ue("cpb_cnt_minus1", 0, 31) + 1;
    r.SkipBits(8); // bit_rate_scale, cpb_size_scale
    for (std::int64_t i = 0; i < count && r.ok(); ++i) {
        c.Ue("bit_rate_value_minus1", 0, 0xFFFFFFFEll);
        c.Ue("cpb_size_value_minus1", 0, 0xFFFFFFFEll);
        r.SkipBits(1);
    }
    r.SkipBits(20); // four 5-bit lengths
}

void ParseVui(bits::BitReader& r, Checked& c, AvcSps& s) {
    if (r.GetFlag()) {
        s.aspectRatioIdc = int(r.GetBits(8));
        if (s.aspectRatioIdc == 255) {
            s.sarWidth = int(r.GetBits(16));
            s.sarHeight = int(r.GetBits(16));
        }
    }
    if (r.GetFlag())
        r.SkipBits(1);
    if (r.GetFlag()) {
        r.SkipBits(4);
        if (r.GetFlag())
            r.SkipBits(24);
    }
    if (r.GetFlag()) {
        c.Ue("chroma_sample_loc_type_top_field", 0, 5);
        c.Ue("chroma_sample_loc_type_bottom_field", 0, 5);
    }
    s.timing = r.GetFlag();
    if (s.timing) {
        s.numUnitsInTick = std::uint32_t(r.GetBits(32));
        s.timeScale = std::uint32_t(r.GetBits(32));
        s.fixedFrameRate = r.GetFlag();
        if (r.ok() && s.numUnitsInTick == 0)
            c.Bad("num_units_in_tick");
        if (r.ok() && s.timeScale == 0)
            c.Bad("time_scale");
    }
    bool nal = r.GetFlag();
    if (nal)
        SkipHrd(r, c);
    bool vcl = r.GetFlag();
    if (vcl)
        SkipHrd(r, c);
    if (nal || vcl)
        r.SkipBits(1); // low_delay_hrd_flag
    s.picStructPresent = r.GetFlag();
    s.bitstreamRestriction = r.GetFlag();
    if (s.bitstreamRestriction) {
        r.SkipBits(1);
        c.Ue("max_bytes_per_pic_denom", 0, 16);
        c.Ue("max_bits_per_mb_denom", 0, 16);
        c.Ue("log2_max_mv_length_horizontal", 0, 16);
        c.Ue("log2_max_mv_length_vertical", 0, 16);
        s.maxNumReorderFrames = int(c.Ue("max_num_reorder_frames", 0, 16));
        s.maxDecFrameBuffering = int(c.Ue("max_dec_frame_buffering", 0, 16));
        if (r.ok() && s.maxNumReorderFrames > s.maxDecFrameBuffering)
            c.Bad("max_num_reorder_frames");
        if (!r.ok())
            s.maxNumReorderFrames = s.maxDecFrameBuffering = -1;
    }
}

} // namespace

AvcSps ParseAvcSpsNal(std::span<const std::uint8_t> nal) {
    AvcSps s;
    if (nal.empty() || (nal[0] & 0x1F) != 7)
        return s;
    auto rbsp = AvcRbsp(nal);
    bits::BitReader r(rbsp);
    Checked c(r, s.badField);
    s.profileIdc = int(r.GetBits(8));
    r.SkipBits(8);
    s.levelIdc = int(r.GetBits(8));
    s.spsId = int(c.Ue("seq_parameter_set_id", 0, 31));
    int p = s.profileIdc;
    if (p == 100 || p == 110 || p == 122 || p == 244 || p == 44 || p == 83 || p == 86 || p == 118 || p == 128 ||
        p == 138 || p == 139 || p == 134 || p == 135 || p == 144) {
        s.chromaFormatIdc = int(c.Ue("chroma_format_idc", 0, 3));
        if (s.chromaFormatIdc == 3)
            s.separateColourPlane = r.GetFlag();
        c.Ue("bit_depth_luma_minus8", 0, 6);
        c.Ue("bit_depth_chroma_minus8", 0, 6);
        r.SkipBits(1);
        if (r.GetFlag()) {
            int lists = s.chromaFormatIdc != 3 ? 8 : 12;
            for (int i = 0; i < lists && r.ok(); ++i)
                if (r.GetFlag())
                    SkipScalingList(r, c, i < 6 ? 16 : 64);
        }
    }
    s.log2MaxFrameNum = int(c.Ue("log2_max_frame_num_minus4", 0, 12)) + 4;
    s.pocType = int(c.Ue("pic_order_cnt_type", 0, 2));
    if (s.pocType == 0) {
        s.log2MaxPocLsb = int(c.Ue("log2_max_pic_order_cnt_lsb_minus4", 0, 12)) + 4;
    } else if (s.pocType == 1) {
        constexpr std::int64_t kLimit = 0x7FFFFFFF;
        s.deltaPicOrderAlwaysZero = r.GetFlag();
        s.offsetForNonRefPic = std::int32_t(c.Se("offset_for_non_ref_pic", -kLimit, kLimit));
        s.offsetForTopToBottomField = std::int32_t(c.Se("offset_for_top_to_bottom_field", -kLimit, kLimit));
        const std::int64_t n = c.Ue("num_ref_frames_in_pic_order_cnt_cycle", 0, 255);
        for (std::int64_t i = 0; i < n && r.ok(); ++i)
            s.offsetForRefFrame.push_back(std::int32_t(c.Se("offset_for_ref_frame", -kLimit, kLimit)));
    }
    s.maxNumRefFrames = int(c.Ue("max_num_ref_frames", 0, 16));
    r.SkipBits(1);
    // The picture must fit the level: each side at most sqrt(8 x MaxFS) macroblocks, the frame at
    // most MaxFS (so every product below stays small).
    const int maxFs = AvcMaxFrameMbs(s.levelIdc);
    int maxSide = 1;
    while ((maxSide + 1) * (maxSide + 1) <= 8 * maxFs)
        ++maxSide;
    s.widthMbs = int(c.Ue("pic_width_in_mbs_minus1", 0, maxSide - 1)) + 1;
    s.heightMapUnits = int(c.Ue("pic_height_in_map_units_minus1", 0, maxSide - 1)) + 1;
    s.frameMbsOnly = r.GetFlag();
    const int frameHeightMbs = (s.frameMbsOnly ? 1 : 2) * s.heightMapUnits;
    if (r.ok() && (frameHeightMbs > maxSide || std::int64_t(s.widthMbs) * frameHeightMbs > maxFs))
        c.Bad(frameHeightMbs > maxSide ? "pic_height_in_map_units_minus1" : "pic_width_in_mbs_minus1");
    if (!s.frameMbsOnly)
        s.mbaff = r.GetFlag();
    r.SkipBits(1);
    int cropX = s.chromaFormatIdc == 1 || s.chromaFormatIdc == 2 ? 2 : 1;
    int cropY = (s.chromaFormatIdc == 1 ? 2 : 1) * (s.frameMbsOnly ? 1 : 2);
    if (s.separateColourPlane || s.chromaFormatIdc == 0)
        cropX = 1, cropY = s.frameMbsOnly ? 1 : 2;
    const std::int64_t fullWidth = std::int64_t(s.widthMbs) * 16, fullHeight = std::int64_t(frameHeightMbs) * 16;
    if (r.GetFlag()) {
        // The cropped picture keeps at least one sample in each direction.
        s.cropLeft = int(c.Ue("frame_crop_left_offset", 0, (fullWidth - 1) / cropX));
        s.cropRight = int(c.Ue("frame_crop_right_offset", 0, (fullWidth - 1) / cropX - s.cropLeft));
        s.cropTop = int(c.Ue("frame_crop_top_offset", 0, (fullHeight - 1) / cropY));
        s.cropBottom = int(c.Ue("frame_crop_bottom_offset", 0, (fullHeight - 1) / cropY - s.cropTop));
    }
    s.width = int(fullWidth - std::int64_t(cropX) * (s.cropLeft + s.cropRight));
    s.height = int(fullHeight - std::int64_t(cropY) * (s.cropTop + s.cropBottom));
    s.ok = r.ok();
    if (!s.ok)
        return s;
    s.vui = r.GetFlag();
    if (s.vui)
        ParseVui(r, c, s);
    if (s.badField)
        s.ok = false;
    return s;
}

void ApplyAvcSps(const AvcSps& s, ClipProgramInfo& info) {
    info.VideoLevel = std::uint8_t(s.levelIdc);
    info.Log2MaxFrameNumMinus4 = std::uint8_t(s.log2MaxFrameNum - 4);
    info.Log2MaxPocLsbMinus4 = std::uint8_t(s.log2MaxPocLsb - 4);
    int h = s.height;
    bool progressive = s.frameMbsOnly;
    if (h >= 1080)
        info.VideoFormat = progressive ? 6 : 4;
    else if (h == 720)
        info.VideoFormat = 5;
    else if (h == 576)
        info.VideoFormat = progressive ? 7 : 2;
    else if (h == 480)
        info.VideoFormat = progressive ? 3 : 1;
    info.PictureWidth = std::uint16_t(s.width);
    info.PictureHeight = std::uint16_t(h);
    int a = s.aspectRatioIdc;
    if (a == 1 || a == 4 || a == 5 || a == 8 || a == 9 || (a >= 12 && a <= 16))
        info.AspectRatio = 3;
    else if (a == 2 || a == 3 || a == 6 || a == 7 || a == 10 || a == 11)
        info.AspectRatio = 2;
    else if (a == 255 && s.sarHeight) {
        double ratio = double(s.sarWidth) / s.sarHeight;
        info.AspectRatio = (ratio >= 1.333 && ratio < 1.334) ? 2 : 3;
    }
    if (s.timing && s.numUnitsInTick) {
        double fps = double(s.timeScale) / (2.0 * s.numUnitsInTick);
        auto near = [&](double v) { return std::fabs(fps - v) < 0.01; };
        if (near(24000.0 / 1001))
            info.FrameRate = 1;
        else if (near(24))
            info.FrameRate = 2;
        else if (near(25))
            info.FrameRate = 3;
        else if (near(30000.0 / 1001))
            info.FrameRate = 4;
        else if (near(50))
            info.FrameRate = 6;
        else if (near(60000.0 / 1001))
            info.FrameRate = 7;
        // the TV system follows the frame rate, as for the other codecs
        if (info.FrameRate)
            info.TvSystem = (info.FrameRate == 3 || info.FrameRate == 6) ? 3 : 4;
    }
}

int ParseAvcSps(std::span<const std::uint8_t> b, ClipProgramInfo& info) {
    std::size_t at = 0;
    if (b.size() >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 1)
        at = 4;
    else if (b.size() >= 3 && b[0] == 0 && b[1] == 0 && b[2] == 1)
        at = 3;
    else
        return -1;
    AvcSps s = ParseAvcSpsNal(b.subspan(at));
    if (!s.ok)
        return -1;
    ApplyAvcSps(s, info);
    return 0;
}

AvcSliceHeader ParseAvcSliceHeader(std::span<const std::uint8_t> nal, const AvcSps& sps, bool bottomPocPresent) {
    AvcSliceHeader h;
    if (nal.empty())
        return h;
    h.nalType = nal[0] & 0x1F;
    h.nalRefIdc = (nal[0] >> 5) & 3;
    auto rbsp = AvcRbsp(nal, 64);
    bits::BitReader r(rbsp);
    Checked c(r, h.badField);
    // first_mb_in_slice lies inside the picture (of the active SPS; any frame the levels allow
    // before one is known).
    const std::int64_t picMbs = sps.ok ? std::int64_t(sps.widthMbs) * sps.heightMapUnits * (sps.frameMbsOnly ? 1 : 2)
                                       : AvcMaxFrameMbs(0);
    h.firstMb = std::uint32_t(c.Ue("first_mb_in_slice", 0, picMbs - 1));
    h.sliceType = int(c.Ue("slice_type", 0, 9));
    h.ppsId = int(c.Ue("pic_parameter_set_id", 0, 255));
    if (sps.separateColourPlane)
        r.SkipBits(2);
    // log2MaxFrameNum and log2MaxPocLsb are 4..16 in any parsed SPS.
    h.frameNum = std::uint32_t(r.GetBits(unsigned(sps.log2MaxFrameNum)));
    if (!sps.frameMbsOnly) {
        h.fieldPic = r.GetFlag();
        if (h.fieldPic)
            h.bottomField = r.GetFlag();
    }
    if (h.nalType == 5)
        h.idrPicId = std::uint32_t(c.Ue("idr_pic_id", 0, 65535));
    if (sps.pocType == 0) {
        h.pocLsb = std::uint32_t(r.GetBits(unsigned(sps.log2MaxPocLsb)));
        if (bottomPocPresent && !h.fieldPic)
            h.deltaPocBottom = ReadSe(r);
    } else if (sps.pocType == 1 && !sps.deltaPicOrderAlwaysZero) {
        h.deltaPoc[0] = ReadSe(r);
        if (bottomPocPresent && !h.fieldPic)
            h.deltaPoc[1] = ReadSe(r);
    }
    h.ok = r.ok() && !h.badField;
    return h;
}

AvcPps ParseAvcPpsNal(std::span<const std::uint8_t> nal) {
    AvcPps p;
    if (nal.empty() || (nal[0] & 0x1F) != 8)
        return p;
    auto rbsp = AvcRbsp(nal, 64);
    bits::BitReader r(rbsp);
    Checked c(r, p.badField);
    p.ppsId = int(c.Ue("pic_parameter_set_id", 0, 255));
    p.spsId = int(c.Ue("seq_parameter_set_id", 0, 31));
    r.SkipBits(1); // entropy_coding_mode_flag
    p.bottomPocPresent = r.GetFlag();
    p.ok = r.ok() && !p.badField;
    return p;
}

} // namespace oltaric
