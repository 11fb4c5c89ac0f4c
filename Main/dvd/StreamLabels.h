// Labels of DVD audio streams ("Inglés (Dolby Digital, 5.1 Surround)") and the stream ids under
// which the streams travel in the title set's program stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dvd {

// Audio coding modes of the attribute record (byte 0 bits 7..5).
enum AudioCoding : unsigned { kCodingAc3 = 0, kCodingMpeg1 = 2, kCodingMpeg2 = 3, kCodingLpcm = 4, kCodingDts = 6 };

std::string AudioCodingName(unsigned coding);
std::string ChannelText(unsigned channels);
// The label of an 8-byte audio attribute record; an empty span or a shorter one gives the label
// of an all-zero record.
std::string GetAudioStreamLabel(std::span<const std::uint8_t> record);

// Stream ids: private stream 1 substreams as 0x80+n (AC-3), 0x88+n (DTS), 0xA0+n (LPCM) and
// 0x20+n (subpictures); MPEG audio as 0x100 + its PES stream id, 0x1C0+n. -1 for none.
int AudioStreamId(unsigned coding, unsigned number);
int SubpictureStreamId(unsigned number);

// Short coding names for the tool's output ("ac3", "mpeg1", ...); "unknown" otherwise.
const char* AudioCodingKey(unsigned coding);

} // namespace dvd
