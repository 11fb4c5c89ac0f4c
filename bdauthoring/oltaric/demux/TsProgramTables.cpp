// PAT/PMT reading of input transport streams.
#include "TsProgramTables.h"

#include "SourcePacket.h"
#include "bits/BitReader.h"

#include <cstdio>
#include <vector>

namespace oltaric {

namespace {

// The section of a packet that starts one (payload unit start, pointer field), bounded by it.
std::span<const std::uint8_t> Section(std::span<const std::uint8_t> p, int& pid) {
    std::size_t sync = p.size() == 192 ? 4 : 0;
    if (p.size() < sync + 188 || p[sync] != 0x47)
        return {};
    auto ts = std::span<const std::uint8_t, 188>(p.data() + sync, 188);
    pid = (ts[1] & 0x1F) << 8 | ts[2];
    if (!(ts[1] & 0x40))
        return {};
    int at = TsPayloadOffset(ts);
    if (at < 0 || at >= 188)
        return {};
    std::size_t start = std::size_t(at) + 1 + ts[std::size_t(at)];
    if (start >= 188)
        return {};
    return std::span<const std::uint8_t>(ts.data() + start, 188 - start);
}

bool SectionBody(std::span<const std::uint8_t> s, std::uint8_t table, std::size_t& length) {
    if (s.size() < 3 || s[0] != table)
        return false;
    length = std::size_t(s[1] & 0x0F) << 8 | s[2];
    if (length < 9 || 3 + length > s.size())
        return false;
    return Crc32Mpeg(s.first(3 + length)) == 0;
}

// A private-data stream (0x06) is audio only when a descriptor says AC-3, E-AC-3 or DTS.
bool PrivateAudio(std::span<const std::uint8_t> desc) {
    for (std::size_t i = 0; i + 2 <= desc.size();) {
        std::uint8_t tag = desc[i], len = desc[i + 1];
        if (tag == 0x6A || tag == 0x7A || tag == 0x7B)
            return true;
        if (tag == 0x05 && len >= 4 && i + 6 <= desc.size() &&
            (std::string(reinterpret_cast<const char*>(&desc[i + 2]), 4) == "AC-3" ||
             std::string(reinterpret_cast<const char*>(&desc[i + 2]), 3) == "DTS"))
            return true;
        i += 2u + len;
    }
    return false;
}

} // namespace

const char* StreamTypeCoding(std::uint8_t type, bool privateAudio) {
    switch (type) {
    case 0x01: return "MPEG-1 video";
    case 0x02: return "MPEG-2 video";
    case 0x10: return "MPEG-4 part 2 video";
    case 0x1B: return "AVC video";
    case 0x24: return "HEVC video";
    case 0xEA: return "VC-1 video";
    case 0x03: return "MPEG-1 audio";
    case 0x04: return "MPEG-2 audio";
    case 0x0F: return "AAC audio";
    case 0x11: return "AAC (LATM) audio";
    case 0x80: return "LPCM audio";
    case 0x81: return "AC-3 audio";
    case 0x82: return "DTS audio";
    case 0x83: return "TrueHD audio";
    case 0x84: case 0x87: case 0xA1: return "E-AC-3 audio";
    case 0x85: case 0x86: case 0xA2: return "DTS-HD audio";
    case 0x06: return privateAudio ? "AC-3 or DTS audio (private data)" : nullptr;
    default: return nullptr;
    }
}

int TsPayloadOffset(std::span<const std::uint8_t, 188> p) {
    unsigned control = (p[3] >> 4) & 3;
    if (control == 1)
        return 4;
    if (control == 3) {
        unsigned af = p[4];
        if (af > 182)
            return -1;
        return int(5 + af);
    }
    return -1;
}

int ParsePatProgramPid(std::span<const std::uint8_t> packet) {
    int pid = -1;
    auto s = Section(packet, pid);
    std::size_t length = 0;
    if (pid != 0 || !SectionBody(s, 0x00, length))
        return -1;
    for (std::size_t at = 8; at + 4 <= 3 + length - 4; at += 4) {
        unsigned program = unsigned(s[at]) << 8 | s[at + 1];
        if (program != 0)
            return (s[at + 2] & 0x1F) << 8 | s[at + 3];
    }
    return -1;
}

bool ParsePmtStreams(std::span<const std::uint8_t> packet, int pmtPid, std::uint8_t videoType, TsProgramPids& pids) {
    int pid = -1;
    auto s = Section(packet, pid);
    std::size_t length = 0;
    if (pid != pmtPid || !SectionBody(s, 0x02, length))
        return false;
    pids.unused.clear();
    std::size_t end = 3 + length - 4;
    bits::BitReader r(s.first(end));
    r.Skip(8);
    r.SkipBits(3);
    pids.pcr = int(r.GetBits(13));
    r.SkipBits(4);
    r.Skip(std::size_t(r.GetBits(12)));
    while (r.ok() && r.Remaining() >= 5) {
        std::uint8_t type = r.U8();
        r.SkipBits(3);
        int spid = int(r.GetBits(13));
        r.SkipBits(4);
        std::size_t esLen = std::size_t(r.GetBits(12));
        auto desc = r.View(std::min(esLen, r.Remaining()));
        if (!r.ok())
            break;
        const bool privateAudio = type == 0x06 && PrivateAudio(desc);
        if (type == videoType && pids.video < 0)
            pids.video = spid;
        else if (pids.audio < 0 && (IsAudioStreamType(type) || privateAudio)) {
            pids.audio = spid;
            pids.audioType = type;
        } else if (StreamTypeCoding(type, privateAudio)) {
            pids.unused.emplace_back(spid, type);
        }
    }
    pids.pmt = pmtPid;
    return true;
}

TsProgramPids FindProgramPids(const std::string& path, std::size_t packetSize, std::uint8_t videoType,
                              std::size_t maxPackets) {
    TsProgramPids pids;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return pids;
    std::vector<std::uint8_t> p(packetSize);
    int pmt = -1;
    for (std::size_t n = 0; n < maxPackets && std::fread(p.data(), 1, p.size(), f) == p.size(); ++n) {
        if (pmt < 0) {
            pmt = ParsePatProgramPid(p);
            continue;
        }
        if (ParsePmtStreams(p, pmt, videoType, pids))
            break;
    }
    std::fclose(f);
    return pids;
}

} // namespace oltaric
