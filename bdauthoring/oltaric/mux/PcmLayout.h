// PcmLayout: how PCM samples of a WAV, AIFF or LPCM elementary-stream input become BD LPCM
// blocks: 5 ms blocks, the LPCM audio data header (channel assignment, sampling and bits codes),
// the sample width and the channel order that players expect (WAV order L R C LFE Ls Rs becomes
// L R C Ls Rs LFE; 7.1 becomes L R C Ls Rls Rrs Rs LFE), and the readers of the WAV and AIFF
// headers. Formats outside the BD table (other rates, mono, odd counts) are refused.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace oltaric {

struct PcmLayout {
    bool ok = false;
    std::uint32_t rate = 0;
    int channels = 0;
    int bits = 0;              // 16, 20 or 24
    int bytesPerSample = 0;    // 2 or 3 in the input and the output
    int assignment = 0;        // BD channel assignment
    int samplingCode = 0;      // 1, 4, 5
    int bitsCode = 0;          // 1, 2, 3
    std::uint32_t blockBytes = 0; // one 5 ms block
    std::array<int, 8> order{0, 1, 2, 3, 4, 5, 6, 7}; // output channel k takes input channel order[k]
    bool bigEndianInput = false;

    // 0x80 << 8 | ... : the four LPCM audio data header bytes of a block of `bytes` bytes.
    std::array<std::uint8_t, 4> Header(std::uint32_t bytes) const;
    // Converts one block in place to big-endian samples in BD channel order.
    void Convert(std::span<std::uint8_t> block) const;
};

// The layout for these input parameters; `channelMask` is WAVE_FORMAT_EXTENSIBLE's mask (0 when none).
PcmLayout MakePcmLayout(std::uint32_t rate, int channels, int bits, std::uint32_t channelMask, bool bigEndianInput);

struct PcmInput {
    PcmLayout layout;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
    bool found = false; // the format and data chunks were found (the layout may still be refused)
};

// Walks the RIFF chunks of a WAV file / the chunks of an AIFF file.
PcmInput ReadWavHeader(std::span<const std::uint8_t> head);
PcmInput ReadAiffHeader(std::span<const std::uint8_t> head);

} // namespace oltaric
