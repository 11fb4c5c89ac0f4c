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
    std::uint32_t k = ReadUe(r);
    return (k & 1) ? std::int32_t((k + 1) / 2) : -std::int32_t(k / 2);
}

namespace {

void SkipScalingList(bits::BitReader& r, int size) {
    int last = 8, next = 8;
    for (int j = 0; j < size && r.ok(); ++j) {
        if (next != 0)
            next = (last + ReadSe(r) + 256) % 256;
        last = next == 0 ? last : next;
    }
}

void SkipHrd(bits::BitReader& r) {
    std::uint32_t count = ReadUe(r) + 1;
    r.SkipBits(8); // bit_rate_scale, cpb_size_scale
    for (std::uint32_t i = 0; i < count && i < 32 && r.ok(); ++i) {
        ReadUe(r);
        ReadUe(r);
        r.SkipBits(1);
    }
    r.SkipBits(20); // four 5-bit lengths
}

void ParseVui(bits::BitReader& r, AvcSps& s) {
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
        ReadUe(r);
        ReadUe(r);
    }
    s.timing = r.GetFlag();
    if (s.timing) {
        s.numUnitsInTick = std::uint32_t(r.GetBits(32));
        s.timeScale = std::uint32_t(r.GetBits(32));
        s.fixedFrameRate = r.GetFlag();
    }
    bool nal = r.GetFlag();
    if (nal)
        SkipHrd(r);
    bool vcl = r.GetFlag();
    if (vcl)
        SkipHrd(r);
    if (nal || vcl)
        r.SkipBits(1); // low_delay_hrd_flag
    s.picStructPresent = r.GetFlag();
    s.bitstreamRestriction = r.GetFlag();
    if (s.bitstreamRestriction) {
        r.SkipBits(1);
        ReadUe(r);
        ReadUe(r);
        ReadUe(r);
        ReadUe(r);
        s.maxNumReorderFrames = int(ReadUe(r));
        s.maxDecFrameBuffering = int(ReadUe(r));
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
    s.profileIdc = int(r.GetBits(8));
    r.SkipBits(8);
    s.levelIdc = int(r.GetBits(8));
    s.spsId = int(ReadUe(r));
    int p = s.profileIdc;
    if (p == 100 || p == 110 || p == 122 || p == 244 || p == 44 || p == 83 || p == 86 || p == 118 || p == 128 ||
        p == 138 || p == 139 || p == 134 || p == 135 || p == 144) {
        s.chromaFormatIdc = int(ReadUe(r));
        if (s.chromaFormatIdc == 3)
            s.separateColourPlane = r.GetFlag();
        ReadUe(r);
        ReadUe(r);
        r.SkipBits(1);
        if (r.GetFlag()) {
            int lists = s.chromaFormatIdc != 3 ? 8 : 12;
            for (int i = 0; i < lists && r.ok(); ++i)
                if (r.GetFlag())
                    SkipScalingList(r, i < 6 ? 16 : 64);
        }
    }
    s.log2MaxFrameNum = int(ReadUe(r)) + 4;
    s.pocType = int(ReadUe(r));
    if (s.pocType == 0) {
        s.log2MaxPocLsb = int(ReadUe(r)) + 4;
    } else if (s.pocType == 1) {
        s.deltaPicOrderAlwaysZero = r.GetFlag();
        s.offsetForNonRefPic = ReadSe(r);
        s.offsetForTopToBottomField = ReadSe(r);
        std::uint32_t n = ReadUe(r);
        for (std::uint32_t i = 0; i < n && i < 256 && r.ok(); ++i)
            s.offsetForRefFrame.push_back(ReadSe(r));
    }
    s.maxNumRefFrames = int(ReadUe(r));
    r.SkipBits(1);
    s.widthMbs = int(ReadUe(r)) + 1;
    s.heightMapUnits = int(ReadUe(r)) + 1;
    s.frameMbsOnly = r.GetFlag();
    if (!s.frameMbsOnly)
        s.mbaff = r.GetFlag();
    r.SkipBits(1);
    if (r.GetFlag()) {
        s.cropLeft = int(ReadUe(r));
        s.cropRight = int(ReadUe(r));
        s.cropTop = int(ReadUe(r));
        s.cropBottom = int(ReadUe(r));
    }
    int cropX = s.chromaFormatIdc == 1 || s.chromaFormatIdc == 2 ? 2 : 1;
    int cropY = (s.chromaFormatIdc == 1 ? 2 : 1) * (s.frameMbsOnly ? 1 : 2);
    if (s.separateColourPlane || s.chromaFormatIdc == 0)
        cropX = 1, cropY = s.frameMbsOnly ? 1 : 2;
    s.width = s.widthMbs * 16 - cropX * (s.cropLeft + s.cropRight);
    s.height = (s.frameMbsOnly ? 1 : 2) * s.heightMapUnits * 16 - cropY * (s.cropTop + s.cropBottom);
    s.ok = r.ok();
    if (!s.ok)
        return s;
    s.vui = r.GetFlag();
    if (s.vui)
        ParseVui(r, s);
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
    h.firstMb = ReadUe(r);
    h.sliceType = int(ReadUe(r));
    h.ppsId = int(ReadUe(r));
    if (sps.separateColourPlane)
        r.SkipBits(2);
    h.frameNum = std::uint32_t(r.GetBits(unsigned(sps.log2MaxFrameNum)));
    if (!sps.frameMbsOnly) {
        h.fieldPic = r.GetFlag();
        if (h.fieldPic)
            h.bottomField = r.GetFlag();
    }
    if (h.nalType == 5)
        h.idrPicId = ReadUe(r);
    if (sps.pocType == 0) {
        h.pocLsb = std::uint32_t(r.GetBits(unsigned(sps.log2MaxPocLsb)));
        if (bottomPocPresent && !h.fieldPic)
            h.deltaPocBottom = ReadSe(r);
    } else if (sps.pocType == 1 && !sps.deltaPicOrderAlwaysZero) {
        h.deltaPoc[0] = ReadSe(r);
        if (bottomPocPresent && !h.fieldPic)
            h.deltaPoc[1] = ReadSe(r);
    }
    h.ok = r.ok() && h.sliceType < 10;
    return h;
}

AvcPps ParseAvcPpsNal(std::span<const std::uint8_t> nal) {
    AvcPps p;
    if (nal.empty() || (nal[0] & 0x1F) != 8)
        return p;
    auto rbsp = AvcRbsp(nal, 64);
    bits::BitReader r(rbsp);
    p.ppsId = int(ReadUe(r));
    p.spsId = int(ReadUe(r));
    r.SkipBits(1); // entropy_coding_mode_flag
    p.bottomPocPresent = r.GetFlag();
    p.ok = r.ok();
    return p;
}

} // namespace oltaric
