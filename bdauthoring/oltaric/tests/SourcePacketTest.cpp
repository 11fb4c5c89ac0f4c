// Source-packet primitives: the fixed table packets byte for byte, PCR in full width, PES time
// stamps, CRC, the I-end codes, and a head-only clip read back by ffprobe.
#include "SourcePacket.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace oltaric;

namespace {

std::string Hex(std::span<const std::uint8_t> b) {
    std::string s;
    char t[4];
    for (std::size_t i = 0; i < b.size(); ++i) {
        std::snprintf(t, sizeof t, i ? " %02X" : "%02X", b[i]);
        s += t;
    }
    return s;
}

// PCR base and extension as a reader decodes them from bytes 10-15.
void DecodePcr(const SourcePacket& p, std::uint64_t& base, std::uint32_t& ext) {
    base = (std::uint64_t(p[10]) << 25) | (std::uint64_t(p[11]) << 17) | (std::uint64_t(p[12]) << 9) |
           (std::uint64_t(p[13]) << 1) | (p[14] >> 7);
    ext = std::uint32_t((p[14] & 1) << 8 | p[15]);
}

std::unique_ptr<ClipProgramInfo> OutputProgram() {
    auto info = std::make_unique<ClipProgramInfo>();
    info->StreamCount = 2;
    info->StreamType[0] = 0x02;
    info->ElementaryPid[0] = PID_VIDEO;
    info->StreamType[1] = 0x80;
    info->ElementaryPid[1] = PID_AUDIO;
    return info;
}

} // namespace

TEST(SourcePacket, FixedTablePacketsAndTheirCrcs) {
    auto info = OutputProgram();
    SourcePacket p;
    WritePatPacket(p, 0, *info);
    EXPECT_EQ(Hex(std::span(p).subspan(0, 29)),
              "00 00 00 00 47 60 00 10 00 00 B0 11 00 00 C1 00 00 00 00 E0 1F 00 01 E1 00 23 5A AB 82");
    EXPECT_EQ(p[29], 0xFF);
    EXPECT_EQ(p[191], 0xFF);
    EXPECT_EQ(info->ProgramCount, 2);
    EXPECT_EQ(info->PmtPid[1], 0x0100);
    EXPECT_EQ(Crc32Mpeg(std::span(p).subspan(9, 16)), 0x235AAB82u);

    WriteSitPacket(p, 846);
    EXPECT_EQ(Hex(std::span(p).subspan(0, 37)),
              "00 00 03 4E 47 40 1F 10 00 7F F0 19 FF FF C1 00 00 F0 0A 63 08 C1 D4 C0 FF FF FF FF FF 00 01 80 00 "
              "03 00 38 6D");

    WriteNullPacket(p, (std::uint64_t(1) << 30) + 5);
    EXPECT_EQ(Hex(std::span(p).subspan(0, 9)), "00 00 00 05 47 1F FF 10 FF");
}

TEST(SourcePacket, PcrKeepsTheFullTimeWithOneOffset) {
    const std::uint64_t times[] = {0, 255, 299, (std::uint64_t(1) << 30) - 1, std::uint64_t(1) << 30,
                                   27000000ull * 3600, (std::uint64_t(1) << 33) * 300 + 17};
    for (std::uint64_t t : times) {
        SourcePacket p;
        WritePcrPacket(p, t);
        std::uint64_t base;
        std::uint32_t ext;
        DecodePcr(p, base, ext);
        std::uint64_t pcr = t + 45;
        EXPECT_EQ(base, (pcr / 300) % (std::uint64_t(1) << 33)) << t;
        EXPECT_EQ(ext, pcr % 300) << t;
        EXPECT_EQ(ReadArrivalTime30(p), t % (1u << 30)) << t;
        EXPECT_EQ(Hex(std::span(p).subspan(4, 6)), "47 10 01 20 B7 10");
        EXPECT_EQ(p[14] & 0x7E, 0x7E);
    }
}

TEST(SourcePacket, HeaderWithStuffingAndCounters) {
    SourcePacket p;
    p.fill(0xAA);
    WriteSourcePacketHeader(0x40000001, 5, true, false, 3, 0, PID_VIDEO, p);
    EXPECT_EQ(Hex(std::span(p).subspan(0, 10)), "00 00 00 01 47 50 11 35 00 00");
    WriteSourcePacketHeader(7, 5, false, true, 3, 3, PID_PCR, p);
    EXPECT_EQ(Hex(std::span(p).subspan(0, 12)), "00 00 00 07 47 30 01 30 03 00 FF FF");
}

TEST(SourcePacket, PesTimeStamps) {
    const std::uint32_t values[] = {0, 1, 0x12345678, 0xFFFFFFFF, 1048560};
    const int kinds[] = {1, 2, 3};
    for (std::uint32_t v : values)
        for (int k : kinds) {
            std::array<std::uint8_t, 5> b{};
            WritePesTimeStamp(v, b, k);
            std::uint8_t prefix = k == 1 ? 0x31 : k == 2 ? 0x11 : 0x21;
            EXPECT_EQ(b[0], std::uint8_t(prefix + ((v >> 29) & 6)));
            EXPECT_EQ(b[1], std::uint8_t(v >> 22));
            EXPECT_EQ(b[2], std::uint8_t(((v >> 14) & 0xFE) | 1));
            EXPECT_EQ(b[3], std::uint8_t(v >> 7));
            EXPECT_EQ(b[4], std::uint8_t(((v & 0x7F) << 1) | 1));
            EXPECT_EQ(ReadPesTimeStamp(b), v);
        }
    std::array<std::uint8_t, 5> b{0x99, 0, 0, 0, 0};
    WritePesTimeStamp(5, b, 0);
    EXPECT_EQ(b[0], 0x99);
}

TEST(SourcePacket, IEndCodesAndArrivalTimes) {
    EXPECT_EQ(ClassifyIEndOffset(0xFFFFFFFF), 0);
    EXPECT_EQ(ClassifyIEndOffset(125609), 1);
    EXPECT_EQ(ClassifyIEndOffset(125610), 2);
    EXPECT_EQ(ClassifyIEndOffset(100000000), 7);
    EXPECT_EQ(ClassifyIEndSpan(0xFFFFFFFF, 0), 0);
    EXPECT_EQ(ClassifyIEndSpan(3, 5), 0);
    EXPECT_EQ(ClassifyIEndSpan(100, 0), 1);
    SourcePacket p{};
    WriteNullPacket(p, 123456);
    EXPECT_EQ(ReadArrivalTime(p), 123456u);
    p[4] = 0x03;
    EXPECT_EQ(ReadArrivalTime(p), 123456u + (3ull << 30));
}

TEST(SourcePacket, PmtCarriesTheRegistrationDescriptorAndDropsOverlongOnes) {
    auto info = OutputProgram();
    SourcePacket p;
    WritePatPacket(p, 0, *info);
    ASSERT_TRUE(WritePmtPacket(p, 846, *info));
    // program_info_length 6: 05 04 "HDMV"
    EXPECT_EQ(Hex(std::span(p).subspan(17, 10)), "F0 01 F0 06 05 04 48 44 4D 56");
    info->ProgramInfoLength = 101;
    ASSERT_TRUE(WritePmtPacket(p, 846, *info));
    EXPECT_EQ(info->ProgramInfoLength, 0);
    EXPECT_EQ(Hex(std::span(p).subspan(19, 2)), "F0 06");
    // a record that already carries one keeps its own
    info->ProgramInfoLength = 6;
    const std::uint8_t reg[] = {0x05, 0x04, 'H', 'D', 'M', 'V'};
    std::memcpy(info->ProgramDescriptors, reg, 6);
    ASSERT_TRUE(WritePmtPacket(p, 846, *info));
    EXPECT_EQ(Hex(std::span(p).subspan(19, 2)), "F0 06");
    EXPECT_EQ(p[27], 0x02);
}

TEST(SourcePacket, ReadersParseOurTablesAndCheckTheirCrcs) {
    auto out = OutputProgram();
    out->StreamType[1] = 0x04; // MPEG audio in a source stream becomes AC-3 type on output
    SourcePacket pat, pmt;
    WritePatPacket(pat, 0, *out);
    WritePmtPacket(pmt, 846, *out);

    auto in = std::make_unique<ClipProgramInfo>();
    EXPECT_EQ(ParsePatPacket(pat, *in), 0);
    EXPECT_EQ(in->ProgramCount, 2);
    EXPECT_EQ(in->SourcePmtPid[1], 0x0100);
    EXPECT_EQ(ParsePmtPacket(pmt, *in, 1), 2);
    EXPECT_EQ(in->StreamCount, 2);
    EXPECT_EQ(in->ElementaryPid[0], PID_VIDEO);
    EXPECT_EQ(in->StreamType[1], 0x81);
    EXPECT_EQ(in->ElementaryPid[1], PID_AUDIO);
    EXPECT_EQ(in->PcrPid, PID_PCR);
    EXPECT_EQ(in->ProgramInfoLength, 6);
    // 188-byte packets are read as well
    EXPECT_EQ(ParsePmtPacket(std::span(pmt).subspan(4), *in, 1), 2);

    pat[20] ^= 1;
    EXPECT_EQ(ParsePatPacket(pat, *in), -7);
    pmt[30] ^= 1;
    EXPECT_EQ(ParsePmtPacket(pmt, *in, 1), -8);
    SourcePacket bad{};
    EXPECT_EQ(ParsePatPacket(bad, *in), -9);
    std::uint16_t pid;
    std::uint8_t afc;
    EXPECT_EQ(ReadPacketPid(bad, pid, afc), 0);
}

TEST(SourcePacket, HeadOnlyClipIsReadByFfprobe) {
    if (!testutil::HasTool("ffprobe"))
        GTEST_SKIP() << "ffprobe missing";
    testutil::TempDir dir;
    auto info = OutputProgram();
    std::string clip = dir / "00000.m2ts";
    std::FILE* f = std::fopen(clip.c_str(), "wb");
    ASSERT_TRUE(f);
    SourcePacket p;
    std::uint64_t t = CLIP_START_TICKS;
    WritePatPacket(p, t, *info);
    std::fwrite(p.data(), 1, p.size(), f);
    WritePmtPacket(p, t += PACKET_TICKS, *info);
    std::fwrite(p.data(), 1, p.size(), f);
    WriteSitPacket(p, t += PACKET_TICKS);
    std::fwrite(p.data(), 1, p.size(), f);
    WritePcrPacket(p, t += PACKET_TICKS);
    std::fwrite(p.data(), 1, p.size(), f);
    for (int i = 4; i < 32; ++i) {
        WriteNullPacket(p, t += PACKET_TICKS);
        std::fwrite(p.data(), 1, p.size(), f);
    }
    std::fclose(f);
    auto r = testutil::Run("ffprobe -v error -show_programs -show_streams -of compact " + clip + " 2>&1");
    EXPECT_NE(r.text.find("program_id=1"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("pmt_pid=256"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("pcr_pid=4097"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("CRC"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("codec_name=mpeg2video"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("id=0x1011"), std::string::npos) << r.text;
    // LPCM is recognised only through the HDMV registration descriptor
    EXPECT_NE(r.text.find("codec_name=pcm_bluray"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("id=0x1100"), std::string::npos) << r.text;
}
