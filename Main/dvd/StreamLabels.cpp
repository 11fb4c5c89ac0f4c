// Labels and stream ids of DVD audio and subpicture streams.
#include "dvd/StreamLabels.h"

#include "dvd/DvdStrings.h"
#include "dvd/LanguageNames.h"

#include <cstdio>

namespace dvd {

std::string AudioCodingName(unsigned coding) {
    switch (coding) {
    case kCodingAc3: return "Dolby Digital";
    case kCodingMpeg1: return "MPEG-1";
    case kCodingMpeg2: return "MPEG-2";
    case kCodingLpcm: return "LPCM";
    case kCodingDts: return "DTS";
    default: return kStrUnknownAudioFormat.text;
    }
}

const char* AudioCodingKey(unsigned coding) {
    switch (coding) {
    case kCodingAc3: return "ac3";
    case kCodingMpeg1: return "mpeg1";
    case kCodingMpeg2: return "mpeg2";
    case kCodingLpcm: return "lpcm";
    case kCodingDts: return "dts";
    default: return "unknown";
    }
}

std::string ChannelText(unsigned channels) {
    if (channels == 2)
        return kStrStereo.text;
    if (channels == 6)
        return kStrSurround51.text;
    char buf[32];
    std::snprintf(buf, sizeof buf, kStrChannels.text, int(channels));
    return buf;
}

std::string GetAudioStreamLabel(std::span<const std::uint8_t> record) {
    std::uint8_t b[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < 4 && i < record.size(); ++i)
        b[i] = record[i];
    unsigned coding = b[0] >> 5;
    unsigned channels = (b[1] & 7u) + 1;
    std::uint16_t language = std::uint16_t((b[2] << 8) | b[3]);
    return GetLanguageName(language) + " (" + AudioCodingName(coding) + ", " + ChannelText(channels) + ")";
}

int AudioStreamId(unsigned coding, unsigned number) {
    switch (coding) {
    case kCodingAc3: return 0x80 + int(number);
    case kCodingDts: return 0x88 + int(number);
    case kCodingLpcm: return 0xA0 + int(number);
    case kCodingMpeg1:
    case kCodingMpeg2: return 0x1C0 + int(number);
    default: return -1;
    }
}

int SubpictureStreamId(unsigned number) { return 0x20 + int(number); }

} // namespace dvd
