// CSoundFileWriter: builds the disc's button-sound file "<BDFolder>/BDMV/AUXDATA/sound.bdmv"
// ("BCLK" "0200") from the WAV files of the job's Button_Sound_File slots. Slots that do not open
// are skipped and take no number; the others are numbered 0, 1, ... in slot order. Accepted
// sounds: PCM WAV, 1 or 2 channels, 48 kHz, 16 bits. The name is lower case because readers on
// case-sensitive file systems (and inside the disc image) look for exactly that name.
//
// Threads: the job's worker thread; a failure here is a warning and the job goes on.
#pragma once

#include "AuthoringJob.h"
#include "Worker.h"

#include <cstdint>
#include <span>
#include <string>

namespace oltaric {

constexpr std::int32_t kButtonSoundStarts = 3539;
constexpr std::int32_t kButtonSoundComplete = 3541;
constexpr std::int32_t kButtonSoundNotFound = 3543;
constexpr std::int32_t kButtonSoundBadWav = 3545;

// What the header of one WAV file says, as the sound index codes it.
struct WavSound {
    std::uint8_t channelCode = 0; // 1 mono, 3 stereo
    std::uint8_t rateCode = 0;    // 1: 48 kHz
    std::uint8_t bitsCode = 0;    // 1: 16 bits
    unsigned channels = 0;
    std::uint64_t dataOffset = 0; // where the samples lie in the file
    std::uint32_t dataLength = 0; // bytes of whole sample frames, bounded by the file
};

// Walks the RIFF chunks whose headers lie in `head` (the first bytes of a file of `fileSize`
// bytes); false when there is no "fmt " or no "data" chunk, or the format is not accepted.
bool ParseWavHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize, WavSound& sound);

class CSoundFileWriter : public CWorker {
public:
    // 0 on success; -1 when no sound could be used (3543), a sound was refused (3545) or the
    // file could not be written. No file is left behind on failure.
    int Write(const AuthoringJob& job);

    static std::string SoundFilePath(const std::string& folder);
};

} // namespace oltaric
