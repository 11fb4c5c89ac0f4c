// Range checks of video headers over the multiplexer's own parsers.
#include "VideoHeaderCheck.h"

#include "AvcSyntax.h"
#include "bits/BitReader.h"

#include <map>

namespace oltaric {
namespace {

// Each NAL unit (or start-code unit) of `es`: its bytes after the 00 00 01 up to the next start
// code, trailing zero bytes dropped.
template <class Visit>
void ForEachUnit(std::span<const std::uint8_t> es, Visit&& visit) {
    std::size_t i = 0;
    auto nextCode = [&](std::size_t from) {
        for (std::size_t k = from; k + 3 <= es.size(); ++k)
            if (es[k] == 0 && es[k + 1] == 0 && es[k + 2] == 1)
                return k;
        return es.size();
    };
    i = nextCode(0);
    while (i < es.size()) {
        const std::size_t begin = i + 3;
        std::size_t end = nextCode(begin);
        const std::size_t next = end;
        while (end > begin && es[end - 1] == 0)
            --end;
        if (begin < end && !visit(es.subspan(begin, end - begin)))
            return;
        i = next;
    }
}

const char* CheckAvc(std::span<const std::uint8_t> es) {
    const char* bad = nullptr;
    std::map<int, AvcSps> sps;
    std::map<int, AvcPps> pps;
    ForEachUnit(es, [&](std::span<const std::uint8_t> nal) {
        const int type = nal[0] & 0x1F;
        if (type == 7) {
            AvcSps s = ParseAvcSpsNal(nal);
            bad = s.badField;
            if (s.ok)
                sps[s.spsId] = s;
        } else if (type == 8) {
            AvcPps p = ParseAvcPpsNal(nal);
            bad = p.badField;
            if (p.ok)
                pps[p.ppsId] = p;
        } else if (type == 1 || type == 5) {
            // The picture parameter set the slice names tells the sequence parameter set it uses.
            AvcSliceHeader probe = ParseAvcSliceHeader(nal, AvcSps{}, false);
            auto p = pps.find(probe.ppsId);
            if (p == pps.end())
                return true;
            auto s = sps.find(p->second.spsId);
            if (s == sps.end())
                return true;
            bad = ParseAvcSliceHeader(nal, s->second, p->second.bottomPocPresent).badField;
        }
        return bad == nullptr;
    });
    return bad;
}

const char* CheckMpeg2(std::span<const std::uint8_t> es) {
    const char* bad = nullptr;
    ForEachUnit(es, [&](std::span<const std::uint8_t> unit) {
        if (unit[0] != 0xB3 || unit.size() < 8)
            return true;
        bits::BitReader r(unit.subspan(1, 7));
        const auto width = r.GetBits(12), height = r.GetBits(12), aspect = r.GetBits(4), rate = r.GetBits(4);
        if (width == 0)
            bad = "horizontal_size_value";
        else if (height == 0)
            bad = "vertical_size_value";
        else if (aspect < 1 || aspect > 4)
            bad = "aspect_ratio_information";
        else if (rate < 1 || rate > 8)
            bad = "frame_rate_code";
        return bad == nullptr;
    });
    return bad;
}

const char* CheckVc1(std::span<const std::uint8_t> es) {
    const char* bad = nullptr;
    ForEachUnit(es, [&](std::span<const std::uint8_t> unit) {
        if (unit[0] != 0x0F || unit.size() < 6)
            return true;
        bits::BitReader r(unit.subspan(1));
        const auto profile = r.GetBits(2), level = r.GetBits(3), colour = r.GetBits(2);
        if (profile != 3) // only the advanced profile has this header's layout
            return true;
        if (level > 4)
            bad = "LEVEL";
        else if (colour != 1)
            bad = "COLORDIFF_FORMAT";
        return bad == nullptr;
    });
    return bad;
}

} // namespace

const char* FindBadVideoHeaderField(std::span<const std::uint8_t> es, VideoCoding coding) {
    switch (coding) {
    case VideoCoding::Avc:
        return CheckAvc(es);
    case VideoCoding::Mpeg2:
        return CheckMpeg2(es);
    case VideoCoding::Vc1:
        return CheckVc1(es);
    }
    return nullptr;
}

} // namespace oltaric
