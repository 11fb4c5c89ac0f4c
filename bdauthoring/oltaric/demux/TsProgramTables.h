// The streams of an MPEG transport stream (188-byte packets) as its PAT and PMT declare them:
// the video PID of the wanted coding, the first audio PID that carries AC-3, E-AC-3, DTS or
// LPCM (subtitles, teletext and MPEG audio are not taken), the PCR PID and the PMT PID.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace oltaric {

struct TsProgramPids {
    int video = -1;
    int audio = -1;
    int pcr = -1;
    int pmt = -1;
    std::uint8_t audioType = 0;
    // The video and audio streams the PMT declares that are not taken: PID and stream type.
    std::vector<std::pair<int, std::uint8_t>> unused;
};

// A short name of the coding of a PMT stream type ("AC-3 audio", "MPEG-2 video"), or nullptr
// when the type is neither video nor audio.
const char* StreamTypeCoding(std::uint8_t type, bool privateAudio = false);

// Reads the PMT section in one packet (`packet` of 188 bytes, or 192 with the sync at byte 4)
// into `pids`; false when it is not a valid PMT of `pmtPid` (CRC checked).
bool ParsePmtStreams(std::span<const std::uint8_t> packet, int pmtPid, std::uint8_t videoType, TsProgramPids& pids);
// The PMT PID of the first program in a PAT packet, or -1.
int ParsePatProgramPid(std::span<const std::uint8_t> packet);

// Scans at most `maxPackets` packets of `packetSize` bytes of the file for PAT and PMT.
TsProgramPids FindProgramPids(const std::string& path, std::size_t packetSize, std::uint8_t videoType,
                              std::size_t maxPackets = 70000);

// The offset of the payload in a 188-byte packet, or -1 (no payload, or a bad adaptation field).
int TsPayloadOffset(std::span<const std::uint8_t, 188> packet);

} // namespace oltaric
