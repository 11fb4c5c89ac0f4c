// MPEG-2 and VC-1 sequence headers read with bits::BitReader.
#include "VideoHeaders.h"

#include "bits/BitReader.h"

namespace oltaric {
namespace {

long FindCode(std::span<const std::uint8_t> d, std::uint8_t code, std::size_t limit) {
    for (std::size_t i = 0; i + 4 <= d.size() && i < limit; ++i)
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1 && d[i + 3] == code)
            return long(i);
    return -1;
}

void SetTvSystem(ClipProgramInfo& info) { info.TvSystem = (info.FrameRate == 3 || info.FrameRate == 6) ? 3 : 4; }

} // namespace

void ParseMpeg2SequenceHeader(std::span<const std::uint8_t> data, ClipProgramInfo& info) {
    auto d = data.first(std::min<std::size_t>(data.size(), 188));
    bool progressive = false;
    for (long at = 0;;) {
        long e = FindCode(d.subspan(std::size_t(at)), 0xB5, d.size());
        if (e < 0)
            break;
        std::size_t p = std::size_t(at + e);
        if (p + 6 <= d.size() && (d[p + 4] >> 4) == 1) {
            info.VideoLevel = std::uint8_t(d[p + 5] >> 4);
            progressive = (d[p + 5] & 0x08) != 0;
            break;
        }
        at = long(p) + 1;
    }
    long s = FindCode(d, 0xB3, d.size());
    if (s < 0 || std::size_t(s) + 8 > d.size())
        return;
    bits::BitReader r(d.subspan(std::size_t(s) + 4, 4));
    info.PictureWidth = std::uint16_t(r.GetBits(12));
    info.PictureHeight = std::uint16_t(r.GetBits(12));
    info.AspectRatio = std::uint8_t(r.GetBits(4));
    info.FrameRate = std::uint8_t(r.GetBits(4));
    int h = info.PictureHeight;
    if (h == 480)
        info.VideoFormat = progressive ? 3 : 1;
    else if (h == 576)
        info.VideoFormat = 2;
    else if (h == 720)
        info.VideoFormat = 5;
    else if (h == 1080 || h == 1088)
        info.VideoFormat = progressive ? 6 : 4;
    SetTvSystem(info);
}

void ParseVc1SequenceHeader(std::span<const std::uint8_t> data, ClipProgramInfo& info) {
    auto d = data.first(std::min<std::size_t>(data.size(), 188));
    long s = FindCode(d, 0x0F, d.size());
    if (s < 0)
        return;
    bits::BitReader r(d.subspan(std::size_t(s) + 4));
    if (r.GetBits(2) != 3) // advanced profile only
        return;
    r.SkipBits(3 + 2 + 3 + 5 + 1);
    std::uint32_t width = std::uint32_t(r.GetBits(12));
    std::uint32_t height = 2 * (std::uint32_t(r.GetBits(12)) + 1);
    r.SkipBits(1); // PULLDOWN
    bool interlace = r.GetFlag();
    bool counter = r.GetFlag();
    r.SkipBits(3); // FINTERPFLAG, reserved, PSF
    bool displayExt = r.GetFlag();
    if (!r.ok())
        return;
    info.Vc1Interlace = interlace ? 1 : 0;
    info.Vc1FrameCounterFlag = counter ? 1 : 0;
    info.PictureWidth = std::uint16_t(2 * (width + 1));
    info.PictureHeight = std::uint16_t(height);
    if (height == 480)
        info.VideoFormat = interlace ? 1 : 3;
    else if (height == 576)
        info.VideoFormat = 2;
    else if (height == 1080 || height == 1088)
        info.VideoFormat = interlace ? 4 : 6;
    else if (height == 720)
        info.VideoFormat = 5;
    if (displayExt) {
        r.SkipBits(28);
        if (r.GetFlag()) {
            int ar = int(r.GetBits(4));
            if (ar == 15)
                r.SkipBits(16);
            if (ar == 1)
                info.AspectRatio = 3;
            else if (ar == 2)
                info.AspectRatio = 2;
        }
        if (r.GetFlag() && !r.GetFlag()) {
            int nr = int(r.GetBits(8));
            int dr = int(r.GetBits(4));
            if (r.ok()) {
                if (nr == 1 && dr == 1)
                    info.FrameRate = 2;
                else if (nr == 1 && dr == 2)
                    info.FrameRate = 1;
                else if (nr == 2 && dr == 1)
                    info.FrameRate = 3;
                else if (nr == 3 && dr == 2)
                    info.FrameRate = 4;
                else if (nr == 4 && dr == 1)
                    info.FrameRate = 6;
                else if (nr == 5 && dr == 2)
                    info.FrameRate = 7;
            }
        }
    }
    SetTvSystem(info);
}

} // namespace oltaric
