// Source-packet transport-stream primitives every clip of the library is written with: the
// 192-byte source packet (4-byte arrival time stamp + 188-byte TS packet), the fixed table
// packets (PAT, PMT, SIT), PCR-only and null packets, PES time stamps, the MPEG CRC-32, and the
// readers of a packet's PID and of an input stream's PAT and PMT. No state between calls.
//
// Clocks: arrival times and PCR are 27 MHz in 64 bits; only the arrival time stamp of a packet
// keeps 30 bits. PTS/DTS are 90 kHz in 32 bits.
#pragma once

#include "ClipRecords.h"

#include <array>
#include <cstdint>
#include <span>

namespace oltaric {

constexpr std::size_t SOURCE_PACKET_SIZE = 192;
constexpr std::size_t TS_PACKET_SIZE = 188;
constexpr std::size_t TS_PAYLOAD_SIZE = 184;
constexpr std::uint64_t PACKET_TICKS = 846;
constexpr std::uint64_t CLIP_START_TICKS = 289367100;
// The fixed offset between a PCR packet's arrival time and the PCR it carries.
constexpr std::uint64_t PCR_OFFSET_TICKS = 45;

constexpr std::uint16_t PID_PAT = 0x0000;
constexpr std::uint16_t PID_SIT = 0x001F;
constexpr std::uint16_t PID_PMT = 0x0100;
constexpr std::uint16_t PID_PCR = 0x1001;
constexpr std::uint16_t PID_VIDEO = 0x1011;
constexpr std::uint16_t PID_AUDIO = 0x1100;
constexpr std::uint16_t PID_PG = 0x1200;
constexpr std::uint16_t PID_IG = 0x1400;
constexpr std::uint16_t PID_TEXTST = 0x1800;
constexpr std::uint16_t PID_NULL = 0x1FFF;

using SourcePacket = std::array<std::uint8_t, SOURCE_PACKET_SIZE>;

// Bytes 0-7 of a source packet (and the stuffing of an adaptation field when control is 3).
// The pointer forms write into 192 bytes the caller provides (a slot of an output buffer).
void WriteSourcePacketHeader(std::uint64_t time, std::uint8_t counter, bool payloadUnitStart, bool priority,
                             std::uint8_t adaptationFieldControl, std::uint8_t stuffing, std::uint16_t pid,
                             SourcePacket& packet);
void WriteSourcePacketHeader(std::uint64_t time, std::uint8_t counter, bool payloadUnitStart, bool priority,
                             std::uint8_t adaptationFieldControl, std::uint8_t stuffing, std::uint16_t pid,
                             std::uint8_t* out);
// Bytes 0-3 of a 188-byte TS packet laid out the same way (no arrival time stamp).
void WriteTsPacketHeader(std::uint8_t counter, bool payloadUnitStart, bool priority, std::uint8_t adaptationFieldControl,
                         std::uint8_t stuffing, std::uint16_t pid, std::uint8_t* ts);
void WriteNullPacket(SourcePacket& packet, std::uint64_t time);
void WriteNullPacket(std::uint8_t* out, std::uint64_t time);
// PCR = time + PCR_OFFSET_TICKS in full width: base = (PCR / 300) mod 2^33, extension = PCR mod 300.
void WritePcrPacket(SourcePacket& packet, std::uint64_t time);
void WritePcrPacket(std::uint8_t* out, std::uint64_t time);
// Resets the record's program fields to the output values (programs 0 and 1) and writes the PAT.
void WritePatPacket(SourcePacket& packet, std::uint64_t time, ClipProgramInfo& info);
// Writes the PMT from the record. The program descriptors always carry the HDMV registration
// descriptor (05 04 "HDMV"); false when some streams did not fit the one packet and were left out.
bool WritePmtPacket(SourcePacket& packet, std::uint64_t time, ClipProgramInfo& info);
void WriteSitPacket(SourcePacket& packet, std::uint64_t time);

// A 5-byte PTS/DTS field; kind 1 PTS of a PTS+DTS pair, 2 DTS, 3 PTS alone (other kinds leave
// byte 0 unwritten). The 33rd bit is 0.
void WritePesTimeStamp(std::uint32_t value, std::span<std::uint8_t, 5> out, int kind);
std::uint32_t ReadPesTimeStamp(std::span<const std::uint8_t, 5> in);

// CRC-32/MPEG-2: polynomial 0x04C11DB7, not reflected, initial 0xFFFFFFFF, no final inversion.
std::uint32_t Crc32Mpeg(std::span<const std::uint8_t> data);

std::uint32_t ReadArrivalTime30(std::span<const std::uint8_t> packet);
// Time stamp plus bits 30-33 that intermediate files keep in byte 4 (0x47 there means none).
std::uint64_t ReadArrivalTime(std::span<const std::uint8_t> packet);

std::uint8_t ClassifyIEndOffset(std::uint32_t size);
std::uint8_t ClassifyIEndSpan(std::uint32_t endSpn, std::uint32_t startSpn);

// Readers accept a 188-byte TS packet (sync at 0) or a source packet (sync at 4).
int ReadPacketPid(std::span<const std::uint8_t> packet, std::uint16_t& pid, std::uint8_t& adaptationFieldControl);
int CheckVideoStartPacket(std::span<const std::uint8_t> packet);
int ParsePatPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info);
int ParsePmtPacket(std::span<const std::uint8_t> packet, ClipProgramInfo& info, std::uint8_t program);

} // namespace oltaric
