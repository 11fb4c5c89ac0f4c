// The audio probe: decides from the first bytes of an audio file how it is coded and contained
// (which picks the packetizer method) and fills the attribute fields of the title's
// ClipProgramInfo that the PMT and the clip information carry. No state between calls.
#pragma once

#include "ClipRecords.h"

#include <cstdint>
#include <span>

namespace oltaric {

// Values of ClipProgramInfo::AudioSourceFormat.
enum AudioSource : std::uint8_t {
    kAudioSourceCoded = 0,
    kAudioSourceLpcmEs = 10,
    kAudioSourceWav = 11,
    kAudioSourceAiff = 12,
    kAudioSourceDts = 40,
    kAudioSourceDtsWav = 41,
};

// Coding types (stream types) of the audio streams.
constexpr int kCodingLpcm = 0x80;
constexpr int kCodingAc3 = 0x81;
constexpr int kCodingDts = 0x82;
constexpr int kCodingEac3 = 0x84;

// The coding type found (0x80, 0x81, 0x82, 0x84) or -1; fills ProbedCodingType[0],
// ProbedSamplingCode[0], ProbedPresentationType[0] and AudioSourceFormat.
int ProbeAudioFormat(std::span<const std::uint8_t> data, ClipProgramInfo& info);

} // namespace oltaric
