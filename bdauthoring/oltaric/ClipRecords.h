// In-memory records of one clip: the program description and probed attributes
// (ClipProgramInfo), the clip attributes for its clip information file (ClipInfoRecord with one
// ClipStreamSlot per stream) and the entry-point arrays of the EP map (EntryPointBuffers).
// Time stamps are 90 kHz in 32 bits; source packet numbers count 192-byte packets from 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ZeroPageArray.h"

namespace oltaric {

constexpr int kMaxPrograms = 5;
constexpr int kMaxStreams = 18;
constexpr int kDescriptorBytes = 260;

// Coding types of the elementary streams a clip carries: MPEG-2, AVC or VC-1 video; LPCM,
// AC-3, DTS, TrueHD, E-AC-3, DTS-HD or secondary audio.
constexpr bool IsVideoStreamType(std::uint8_t t) { return t == 0x02 || t == 0x1B || t == 0xEA; }
constexpr bool IsAudioStreamType(std::uint8_t t) { return (t >= 0x80 && t <= 0x86) || t == 0xA1 || t == 0xA2; }

struct ClipProgramInfo {
    std::uint16_t LastTablePid;
    std::uint8_t ProgramCount;
    std::uint16_t ProgramNumber[kMaxPrograms];
    std::uint16_t SourcePmtPid[kMaxPrograms];
    std::uint16_t PmtPid[kMaxPrograms];
    std::uint16_t ProgramInfoLength;
    std::uint8_t ProgramDescriptors[kDescriptorBytes];
    std::uint16_t PcrPid;
    std::uint16_t StreamCount;
    std::uint8_t StreamType[kMaxStreams];
    std::uint8_t StreamSamplingCode[kMaxStreams];
    std::uint8_t StreamPresentationType[kMaxStreams];
    std::uint16_t SourcePid[kMaxStreams];
    std::uint16_t ElementaryPid[kMaxStreams];
    std::uint16_t EsInfoLength[kMaxStreams];
    std::uint8_t EsDescriptors[kMaxStreams][kDescriptorBytes];
    std::uint16_t VideoSourcePid;
    std::uint8_t VideoStreamType;
    std::uint8_t VideoLevel;
    std::uint8_t TvSystem;
    std::uint8_t VideoFormat;
    std::uint8_t FrameRate;
    std::uint8_t AspectRatio;
    std::uint16_t PictureWidth;
    std::uint16_t PictureHeight;
    std::uint16_t FirstAudioPid;
    std::uint8_t ProbedCodingType[kMaxStreams];
    std::uint8_t ProbedSamplingCode[kMaxStreams];
    std::uint8_t ProbedPresentationType[kMaxStreams];
    std::uint8_t AudioSourceFormat;
    std::uint8_t Log2MaxFrameNumMinus4;
    std::uint8_t Log2MaxPocLsbMinus4;
    std::uint8_t Vc1Interlace;
    std::uint8_t Vc1FrameCounterFlag;
};

struct ClipStreamSlot {
    std::uint8_t StreamEntryType;
    std::uint8_t SubPathRef;
    std::uint8_t SubClipRef;
    std::uint16_t Pid;
    std::uint8_t CodingType;
    std::uint8_t VideoFormat;
    std::uint8_t FrameRate;
    std::uint8_t AspectRatio;
    std::uint8_t CcFlag;
    std::uint8_t AudioPresentationType;
    std::uint8_t SamplingFrequency;
    std::uint32_t AudioLanguage;
    std::uint32_t PgLanguage;
    std::uint32_t IgLanguage;
    std::uint8_t TextCharacterCode;
    std::uint32_t TextLanguage;
};

// Slot numbers of the stream groups in ClipInfoRecord::StreamSlot.
constexpr int kSlotVideo = 0;
constexpr int kSlotAudio = 1;
constexpr int kSlotPg = 33;
constexpr int kSlotIg = 65;
constexpr int kSlotSpare1 = 97;
constexpr int kSlotSpare2 = 129;
constexpr int kSlotTextSt = 161;
constexpr int kStreamSlots = 193;

struct ClipInfoRecord {
    std::uint32_t TsRecordingRate;
    std::uint32_t SourcePacketCount;
    std::uint8_t ApplicationType;
    std::uint8_t EpStreamType;
    std::uint32_t PresentationStartTime;
    std::uint32_t PresentationEndTime;
    std::uint8_t StreamTotal;
    std::uint8_t VideoCount;
    std::uint8_t AudioCount;
    std::uint8_t PgCount;
    std::uint8_t IgCount;
    std::uint8_t SpareGroup1Count;
    std::uint8_t SpareGroup2Count;
    std::uint8_t TextStCount;
    std::uint8_t FontCount;
    ClipStreamSlot StreamSlot[kStreamSlots];
    // PCR and program-map PIDs of an imported stream (0: the clip PIDs 0x1001 and 0x0100).
    std::uint16_t PcrPid;
    std::uint16_t ProgramMapPid;
};

constexpr std::uint32_t MAX_EP_COARSE = 24576;
constexpr std::uint32_t MAX_EP_FINE = 180000;

// The eight parallel arrays of the EP map with their two counters. Allocated per title at full
// capacity and zero-filled.
struct EntryPointBuffers {
    EntryPointBuffers();
    ZeroPageArray<std::uint32_t> CoarseFineRef;
    ZeroPageArray<std::uint32_t> CoarsePts;
    ZeroPageArray<std::uint32_t> FinePts;
    ZeroPageArray<std::uint32_t> CoarseSpn;
    ZeroPageArray<std::uint32_t> FineSpn;
    ZeroPageArray<std::uint8_t> FineIEnd;
    ZeroPageArray<std::uint32_t> EntryPts;
    ZeroPageArray<std::uint32_t> EntrySpn;
    std::uint32_t EntryCount = 0;
    std::uint16_t CoarseCount = 0;

    // Records one entry point (PTS of the picture or packet, SPN of the packet that starts its
    // PES packet, I_end_position_offset code); entries beyond MAX_EP_FINE are not recorded.
    void AddEntry(std::uint32_t pts, std::uint32_t spn, std::uint8_t iEnd);
    // Builds the coarse table after the last packet: a new coarse entry opens whenever the
    // upper bits of the PTS grow or the upper bits of the SPN change (SPN >> 17), so that a
    // reader that adds the fine SPN to the coarse SPN's upper bits finds the right packet.
    void BuildCoarseTable();
};

// The buffers a step fills for a new clip: the caller's when it gave some, else a new set kept in
// `own`; their counters are zero.
EntryPointBuffers* FreshEntryPoints(EntryPointBuffers* given, std::unique_ptr<EntryPointBuffers>& own);

// Kind bytes of the .EP side file.
enum EntryPointKind : std::uint8_t {
    kEpKindVc1 = 1,
    kEpKindMpeg2 = 2,
    kEpKindAvc = 4,
    kEpKindSlideShow = 6,
    kEpKindPictureMenu = 81,
    kEpKindImported = 100,
};

} // namespace oltaric
