// Packet probes over the bytes of one packet, with the sequence-header and SPS readers.
#include "PacketProbes.h"

#include "AvcSyntax.h"
#include "SourcePacket.h"
#include "VideoHeaders.h"

namespace oltaric {
namespace {

// The packet from its sync byte on (188 bytes), or empty.
std::span<const std::uint8_t> TsOf(std::span<const std::uint8_t> p) {
    if (p.size() >= TS_PACKET_SIZE && p[0] == 0x47)
        return p.first(TS_PACKET_SIZE);
    if (p.size() >= SOURCE_PACKET_SIZE && p[4] == 0x47)
        return p.subspan(4, TS_PACKET_SIZE);
    return {};
}

bool StartCodeAt(std::span<const std::uint8_t> d, std::size_t i, std::uint8_t code) {
    return i + 4 <= d.size() && d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1 && d[i + 3] == code;
}

std::int64_t ProbeSequence(std::span<const std::uint8_t> packet, ClipProgramInfo& info, std::uint8_t sequenceCode,
                           std::uint8_t pesId, bool vc1) {
    auto ts = TsOf(packet);
    if (ts.empty())
        return 0;
    std::size_t seq = 0;
    bool found = false;
    for (std::size_t i = 0; i < ts.size(); ++i)
        if (StartCodeAt(ts, i, sequenceCode)) {
            seq = i;
            found = true;
            break;
        }
    if (!found)
        return 0;
    if (vc1)
        ParseVc1SequenceHeader(ts.subspan(seq), info);
    else
        ParseMpeg2SequenceHeader(ts.subspan(seq), info);
    std::int64_t d = 0;
    for (std::size_t i = 0; i + 19 <= seq; ++i) {
        if (!StartCodeAt(ts, i, pesId))
            continue;
        std::uint32_t pts = ReadPesTimeStamp(std::span<const std::uint8_t, 5>(ts.data() + i + 9, 5));
        std::uint32_t dts = ts[i + 8] > 5 ? ReadPesTimeStamp(std::span<const std::uint8_t, 5>(ts.data() + i + 14, 5)) : 0;
        d = std::int64_t(pts) - std::int64_t(dts);
        if (d % 3003 == 0)
            info.TvSystem = 4;
        if (d % 3600 == 0)
            info.TvSystem = 3;
        if (d % 3750 == 0 || d % 3754 == 0)
            info.TvSystem = 4;
    }
    return d;
}

} // namespace

int FindAvcSpsInPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info) {
    auto ts = TsOf(packet);
    for (std::size_t i = 0; i + 5 <= ts.size(); ++i)
        if (ts[i] == 0 && ts[i + 1] == 0 && ts[i + 2] == 0 && ts[i + 3] == 1 && (ts[i + 4] & 0x1F) == 7)
            return ParseAvcSps(ts.subspan(i), info) == 0 ? 7 : 0;
    return 0;
}

std::int64_t ProbeMpeg2InPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info) {
    return ProbeSequence(packet, info, 0xB3, 0xE0, false);
}

std::int64_t ProbeVc1InPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info) {
    return ProbeSequence(packet, info, 0x0F, 0xFD, true);
}

int ReadAvcSliceField(std::span<const std::uint8_t> packet, int log2MaxFrameNumMinus4) {
    auto ts = TsOf(packet);
    for (std::size_t i = 0; i + 4 <= ts.size(); ++i) {
        if (!(ts[i] == 0 && ts[i + 1] == 0 && ts[i + 2] == 1 && (ts[i + 3] & 0x1F) == 1))
            continue;
        AvcSps sps;
        sps.log2MaxFrameNum = log2MaxFrameNumMinus4 + 4;
        sps.frameMbsOnly = false; // so that the field flag is read
        AvcSliceHeader h = ParseAvcSliceHeader(ts.subspan(i + 3), sps, false);
        return h.fieldPic ? 1 : 0;
    }
    return 0xFF;
}

} // namespace oltaric
