// Source-packet primitives: the packets written for every slot of a clip (packet headers, PCR and
// null packets, PES time stamps) are plain byte stores into the caller's 192 bytes; the table
// packets are laid out with bits::BitWriter and copied in; readers go through bits::BitReader (or
// check the size first) and never read past the packet.
#include "SourcePacket.h"

#include "bits/BitReader.h"
#include "bits/BitWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oltaric {
namespace {

constexpr std::uint64_t kAtsMask = (std::uint64_t(1) << 30) - 1;

// Copies the writer's bytes into the packet and pads the rest with 0xFF.
void Emit(const bits::BitWriter& w, SourcePacket& packet) {
    const auto& d = w.Data();
    std::size_t n = std::min(d.size(), packet.size());
    std::copy_n(d.begin(), n, packet.begin());
    std::fill(packet.begin() + std::ptrdiff_t(n), packet.end(), std::uint8_t(0xFF));
}

void PutArrivalTime(std::uint64_t time, std::uint8_t* out) {
    // the copy permission indicator (2 bits, 0) and the 30-bit arrival time stamp
    out[0] = std::uint8_t((time >> 24) & 0x3F);
    out[1] = std::uint8_t(time >> 16);
    out[2] = std::uint8_t(time >> 8);
    out[3] = std::uint8_t(time);
}

void PutTimeStamp(bits::BitWriter& w, std::uint64_t time) {
    w.PutBits(0, 2); // copy permission indicator
    w.PutBits(time & kAtsMask, 30);
}

bool IsElementaryPid(std::uint16_t pid) {
    return pid == PID_VIDEO || (pid >= 0x1100 && pid <= 0x1107) || (pid >= 0x1200 && pid <= 0x1207) ||
           pid == PID_IG || pid == PID_TEXTST;
}

// Offset of the sync byte: 0 for a TS packet, 4 for a source packet, -1 for neither.
int SyncOffset(std::span<const std::uint8_t> p) {
    if (p.size() >= TS_PACKET_SIZE && p[0] == 0x47)
        return 0;
    if (p.size() >= SOURCE_PACKET_SIZE && p[4] == 0x47)
        return 4;
    return -1;
}

// The section of a table packet (after the pointer field) as it stands in the packet.
std::span<const std::uint8_t> SectionOf(std::span<const std::uint8_t> p, int sync) {
    return p.subspan(std::size_t(sync) + 5, TS_PACKET_SIZE - 5);
}

bool CheckSectionCrc(std::span<const std::uint8_t> section, std::size_t sectionLength) {
    std::size_t total = 3 + sectionLength; // table_id and length fields + the rest
    if (sectionLength < 4 || total > section.size())
        return false;
    std::uint32_t crc = Crc32Mpeg(section.first(total - 4));
    bits::BitReader r(section.subspan(total - 4, 4));
    return r.U32() == crc;
}

} // namespace

void WriteTsPacketHeader(std::uint8_t counter, bool payloadUnitStart, bool priority, std::uint8_t adaptationFieldControl,
                         std::uint8_t stuffing, std::uint16_t pid, std::uint8_t* ts) {
    const unsigned afc = adaptationFieldControl & 3u;
    ts[0] = 0x47;
    // transport error indicator 0, then the payload unit start and priority flags
    ts[1] = std::uint8_t((payloadUnitStart ? 0x40 : 0) | (priority ? 0x20 : 0) | ((pid >> 8) & 0x1F));
    ts[2] = std::uint8_t(pid);
    // scrambling control 0
    ts[3] = std::uint8_t((afc << 4) | (IsElementaryPid(pid) ? counter & 0x0Fu : 0u));
    if (afc == 3) {
        std::size_t len = std::min<std::size_t>(stuffing, TS_PACKET_SIZE - 5);
        ts[4] = std::uint8_t(len);
        std::memset(ts + 5, 0xFF, len);
        // the adaptation flags byte comes right after the length (and the first stuffing byte
        // when there is any), as the packet layout of the multiplexers expects
        ts[5] = 0;
    }
}

void WriteSourcePacketHeader(std::uint64_t time, std::uint8_t counter, bool payloadUnitStart, bool priority,
                             std::uint8_t adaptationFieldControl, std::uint8_t stuffing, std::uint16_t pid,
                             std::uint8_t* out) {
    PutArrivalTime(time, out);
    WriteTsPacketHeader(counter, payloadUnitStart, priority, adaptationFieldControl, stuffing, pid, out + 4);
}

void WriteSourcePacketHeader(std::uint64_t time, std::uint8_t counter, bool payloadUnitStart, bool priority,
                             std::uint8_t adaptationFieldControl, std::uint8_t stuffing, std::uint16_t pid,
                             SourcePacket& packet) {
    WriteSourcePacketHeader(time, counter, payloadUnitStart, priority, adaptationFieldControl, stuffing, pid,
                            packet.data());
}

void WriteNullPacket(std::uint8_t* out, std::uint64_t time) {
    PutArrivalTime(time, out);
    out[4] = 0x47;
    out[5] = 0x1F;
    out[6] = 0xFF;
    out[7] = 0x10;
    std::memset(out + 8, 0xFF, SOURCE_PACKET_SIZE - 8);
}

void WriteNullPacket(SourcePacket& packet, std::uint64_t time) { WriteNullPacket(packet.data(), time); }

void WritePcrPacket(std::uint8_t* out, std::uint64_t time) {
    std::uint64_t pcr = time + PCR_OFFSET_TICKS;
    std::uint64_t base = (pcr / 300) & ((std::uint64_t(1) << 33) - 1);
    std::uint64_t ext = pcr % 300;
    PutArrivalTime(time, out);
    out[4] = 0x47; // PID 0x1001, adaptation field only
    out[5] = 0x10;
    out[6] = 0x01;
    out[7] = 0x20;
    out[8] = 0xB7; // adaptation_field_length 183
    out[9] = 0x10; // PCR flag
    // 33 bits of base, 6 reserved ones, 9 bits of extension
    out[10] = std::uint8_t(base >> 25);
    out[11] = std::uint8_t(base >> 17);
    out[12] = std::uint8_t(base >> 9);
    out[13] = std::uint8_t(base >> 1);
    out[14] = std::uint8_t(((base & 1) << 7) | 0x7E | ((ext >> 8) & 1));
    out[15] = std::uint8_t(ext);
    std::memset(out + 16, 0xFF, SOURCE_PACKET_SIZE - 16);
}

void WritePcrPacket(SourcePacket& packet, std::uint64_t time) { WritePcrPacket(packet.data(), time); }

void WritePatPacket(SourcePacket& packet, std::uint64_t time, ClipProgramInfo& info) {
    info.ProgramCount = 2;
    info.ProgramNumber[0] = 0;
    info.ProgramNumber[1] = 1;
    info.PmtPid[0] = PID_SIT;
    info.PmtPid[1] = PID_PMT;
    bits::BitWriter w(SOURCE_PACKET_SIZE);
    PutTimeStamp(w, time);
    w.U32(0x47600010);
    w.U8(0); // pointer field
    std::size_t sectionStart = w.Size();
    w.U8(0x00); // table_id
    std::size_t lengthAt = w.Reserve(2);
    w.U16(0);    // transport_stream_id
    w.U8(0xC1);  // version 0, current
    w.U16(0);    // section numbers
    for (int i = 0; i < info.ProgramCount; ++i) {
        w.U16(info.ProgramNumber[i]);
        w.PutBits(7, 3);
        w.PutBits(info.PmtPid[i], 13);
    }
    w.Patch(lengthAt, 0xB000u | (w.Size() + 4 - (lengthAt + 2)), 2);
    std::uint32_t crc = Crc32Mpeg(w.View(sectionStart, w.Size() - sectionStart));
    w.U32(crc);
    Emit(w, packet);
}

bool WritePmtPacket(SourcePacket& packet, std::uint64_t time, ClipProgramInfo& info) {
    bits::BitWriter w(SOURCE_PACKET_SIZE);
    PutTimeStamp(w, time);
    w.U32(0x47610010);
    w.U8(0); // pointer field
    std::size_t sectionStart = w.Size();
    w.U8(0x02);
    std::size_t lengthAt = w.Reserve(2);
    std::uint16_t program = info.ProgramNumber[0];
    for (int i = 0; i < kMaxPrograms; ++i)
        if (info.PmtPid[i] == PID_PMT)
            program = info.ProgramNumber[i];
    w.U16(program);
    w.U8(0xC1);
    w.U16(0);
    w.PutBits(7, 3);
    w.PutBits(info.PcrPid ? info.PcrPid : PID_PCR, 13);

    if (info.ProgramInfoLength > 100)
        info.ProgramInfoLength = 0;
    // Readers identify the HDMV stream types (LPCM 0x80 above all) by the registration
    // descriptor; add it unless the record's descriptors already carry one.
    bool hasRegistration = false;
    for (std::size_t at = 0; at + 2 <= info.ProgramInfoLength;) {
        if (info.ProgramDescriptors[at] == 0x05)
            hasRegistration = true;
        at += 2u + info.ProgramDescriptors[at + 1];
    }
    static constexpr std::uint8_t kRegistration[] = {0x05, 0x04, 'H', 'D', 'M', 'V'};
    std::size_t programInfo = info.ProgramInfoLength + (hasRegistration ? 0 : sizeof kRegistration);
    w.PutOnes(4);
    w.PutBits(programInfo, 12);
    if (!hasRegistration)
        w.Bytes(kRegistration, sizeof kRegistration);
    w.Bytes(info.ProgramDescriptors, info.ProgramInfoLength);

    bool allFit = true;
    int streams = std::min<int>(info.StreamCount, kMaxStreams);
    for (int i = 0; i < streams; ++i) {
        std::size_t esLen = std::min<std::size_t>(info.EsInfoLength[i], kDescriptorBytes);
        if (w.Size() + 5 + esLen + 4 > SOURCE_PACKET_SIZE) {
            allFit = false;
            break;
        }
        w.U8(info.StreamType[i]);
        w.PutBits(7, 3);
        w.PutBits(info.ElementaryPid[i], 13);
        w.PutOnes(4);
        w.PutBits(esLen, 12);
        w.Bytes(info.EsDescriptors[i], esLen);
    }
    w.Patch(lengthAt, 0xB000u | (w.Size() + 4 - (lengthAt + 2)), 2);
    std::uint32_t crc = Crc32Mpeg(w.View(sectionStart, w.Size() - sectionStart));
    w.U32(crc);
    Emit(w, packet);
    return allFit;
}

void WriteSitPacket(SourcePacket& packet, std::uint64_t time) {
    static constexpr std::uint8_t kSit[] = {0x47, 0x40, 0x1F, 0x10, 0x00, 0x7F, 0xF0, 0x19, 0xFF, 0xFF,
                                            0xC1, 0x00, 0x00, 0xF0, 0x0A, 0x63, 0x08, 0xC1, 0xD4, 0xC0,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00};
    bits::BitWriter w(SOURCE_PACKET_SIZE);
    PutTimeStamp(w, time);
    w.Bytes(kSit, sizeof kSit);
    w.U32(Crc32Mpeg(w.View(9, w.Size() - 9)));
    Emit(w, packet);
}

void WritePesTimeStamp(std::uint32_t value, std::span<std::uint8_t, 5> out, int kind) {
    std::uint8_t prefix = kind == 1 ? 0x31 : kind == 2 ? 0x11 : kind == 3 ? 0x21 : 0;
    // 4 prefix bits, the 33rd bit (0), bits 31-30, a marker, bits 29-15, a marker, bits 14-0, a marker
    if (prefix)
        out[0] = std::uint8_t((prefix & 0xF0) | ((value >> 29) & 0x06) | 1);
    out[1] = std::uint8_t(value >> 22);
    out[2] = std::uint8_t(((value >> 14) & 0xFE) | 1);
    out[3] = std::uint8_t(value >> 7);
    out[4] = std::uint8_t(((value << 1) & 0xFE) | 1);
}

std::uint32_t ReadPesTimeStamp(std::span<const std::uint8_t, 5> in) {
    bits::BitReader r(in);
    r.SkipBits(4);
    std::uint64_t v = r.GetBits(3);
    r.SkipBits(1);
    v = (v << 15) | r.GetBits(15);
    r.SkipBits(1);
    v = (v << 15) | r.GetBits(15);
    return std::uint32_t(v);
}

std::uint32_t Crc32Mpeg(std::span<const std::uint8_t> data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : data)
        crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    return crc;
}

std::uint32_t ReadArrivalTime30(std::span<const std::uint8_t> packet) {
    if (packet.size() < 4)
        return 0;
    return (std::uint32_t(packet[0] & 0x3F) << 24) | (std::uint32_t(packet[1]) << 16) | (std::uint32_t(packet[2]) << 8) |
           packet[3];
}

std::uint64_t ReadArrivalTime(std::span<const std::uint8_t> packet) {
    if (packet.size() < 5)
        return 0;
    std::uint64_t high = packet[4] == 0x47 ? 0 : packet[4] & 0x0F;
    return (high << 30) | ReadArrivalTime30(packet);
}

namespace {
std::uint8_t ClassifyBytes(double v) {
    if (v < 0x20000)
        return 1;
    if (v < 0x40000)
        return 2;
    if (v < 0x60000)
        return 3;
    if (v < 0x90000)
        return 4;
    if (v < 0xE0000)
        return 5;
    if (v < 0x140000)
        return 6;
    return 7;
}
} // namespace

std::uint8_t ClassifyIEndOffset(std::uint32_t size) {
    if (size == 0xFFFFFFFFu)
        return 0;
    return ClassifyBytes(std::ceil(double(size) / 184.0 * 192.0));
}

std::uint8_t ClassifyIEndSpan(std::uint32_t endSpn, std::uint32_t startSpn) {
    if (endSpn == 0xFFFFFFFFu || endSpn < startSpn)
        return 0;
    return ClassifyBytes(double(endSpn - startSpn) * 192.0);
}

int ReadPacketPid(std::span<const std::uint8_t> packet, std::uint16_t& pid, std::uint8_t& adaptationFieldControl) {
    int sync = SyncOffset(packet);
    if (sync < 0)
        return 0;
    bits::BitReader r(packet.subspan(std::size_t(sync), 4));
    r.SkipBits(11);
    pid = std::uint16_t(r.GetBits(13));
    r.SkipBits(2);
    adaptationFieldControl = std::uint8_t(r.GetBits(2));
    return 1;
}

namespace {
// The offset of the packet's sync byte (negative when it has none), with its PID and
// adaptation field control read when it has one.
int ReadHeader(std::span<const std::uint8_t> packet, std::uint16_t& pid, std::uint8_t& afc) {
    int sync = SyncOffset(packet);
    if (sync >= 0)
        ReadPacketPid(packet, pid, afc);
    return sync;
}
} // namespace

int CheckVideoStartPacket(std::span<const std::uint8_t> packet) {
    std::uint16_t pid = 0;
    std::uint8_t afc = 0;
    int sync = ReadHeader(packet, pid, afc);
    if (sync < 0)
        return -9;
    if (pid != PID_VIDEO)
        return -10;
    if (!(packet[std::size_t(sync) + 1] & 0x40))
        return -3;
    return afc == 1 ? 0 : -7;
}

int ParsePatPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info) {
    std::uint16_t pid = 0;
    std::uint8_t afc = 0;
    int sync = ReadHeader(packet, pid, afc);
    if (sync < 0)
        return -9;
    info.LastTablePid = pid;
    if (pid != PID_PAT || afc != 1)
        return 0;
    auto section = SectionOf(packet, sync);
    bits::BitReader r(section);
    r.Skip(1);
    r.SkipBits(4);
    std::size_t length = r.GetBits(12);
    if (length < 9 || 3 + length > section.size())
        return -7;
    r.Skip(5);
    std::size_t end = 3 + length - 4;
    int n = 0;
    while (r.Position() + 4 <= end && n < kMaxPrograms) {
        info.ProgramNumber[n] = r.U16();
        r.SkipBits(3);
        info.SourcePmtPid[n] = std::uint16_t(r.GetBits(13));
        ++n;
    }
    info.ProgramCount = std::uint8_t(n);
    return CheckSectionCrc(section, length) ? 0 : -7;
}

int ParsePmtPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info, std::uint8_t program) {
    std::uint16_t pid = 0;
    std::uint8_t afc = 0;
    int sync = ReadHeader(packet, pid, afc);
    if (sync < 0)
        return -9;
    info.LastTablePid = pid;
    if (program >= kMaxPrograms || pid != info.SourcePmtPid[program] || afc != 1)
        return 0;
    auto section = SectionOf(packet, sync);
    bits::BitReader r(section);
    if (r.U8() != 0x02)
        return 31;
    r.SkipBits(4);
    std::size_t length = r.GetBits(12);
    if (length < 13 || 3 + length > section.size())
        return -8;
    std::size_t end = 3 + length - 4;
    r.Skip(5);
    r.SkipBits(3);
    info.PmtPid[program] = PID_PMT;
    info.PcrPid = std::uint16_t(r.GetBits(13));
    r.SkipBits(4);
    std::size_t programInfo = r.GetBits(12);
    if (r.Position() + programInfo > end)
        return -8;
    auto desc = r.View(programInfo);
    std::size_t keep = std::min<std::size_t>(programInfo, kDescriptorBytes);
    std::copy_n(desc.begin(), keep, info.ProgramDescriptors);
    info.ProgramInfoLength = std::uint16_t(keep);
    int i = 0, audio = 0, graphics = 0;
    while (r.Position() + 5 <= end && i < kMaxStreams) {
        std::uint8_t type = r.U8();
        r.SkipBits(3);
        std::uint16_t spid = std::uint16_t(r.GetBits(13));
        r.SkipBits(4);
        std::size_t esLen = r.GetBits(12);
        if (r.Position() + esLen > end)
            return -8;
        auto es = r.View(esLen);
        std::size_t esKeep = std::min<std::size_t>(esLen, kDescriptorBytes);
        std::copy_n(es.begin(), esKeep, info.EsDescriptors[i]);
        info.EsInfoLength[i] = std::uint16_t(esKeep);
        info.SourcePid[i] = spid;
        info.StreamType[i] = type;
        info.ElementaryPid[i] = 0;
        if (IsVideoStreamType(type)) {
            info.ElementaryPid[i] = PID_VIDEO;
            info.VideoSourcePid = spid;
            info.VideoStreamType = type;
        } else if ((type >= 0x80 && type <= 0x86) || (type >= 0x03 && type <= 0x06)) {
            if (type <= 0x06)
                info.StreamType[i] = 0x81;
            if (audio == 0)
                info.FirstAudioPid = spid;
            info.ElementaryPid[i] = std::uint16_t(PID_AUDIO + audio++);
        } else if (type >= 0x90 && type <= 0x93) {
            info.ElementaryPid[i] = std::uint16_t(PID_PG + graphics++);
        }
        ++i;
    }
    info.StreamCount = std::uint16_t(i);
    return CheckSectionCrc(section, length) ? 2 : -8;
}

} // namespace oltaric
