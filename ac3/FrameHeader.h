// Reading of the AC-3 sync information (rate and frame-size codes) and the frame's CRC words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolliver {

struct FrameInfo {
    int sampleRate = 0; // 0 for the reserved rate code
    int frameBytes = 0; // 0 when the frame-size code is not valid
};

// From the five header bytes (sync word, CRC word, rate and size code).
FrameInfo ReadFrameInfo(const unsigned char* header);

// CRC-16 with polynomial 0x8005, initial value 0, most significant bit first.
std::uint16_t Crc16(const unsigned char* data, std::size_t length, std::uint16_t crc = 0);

// Both CRC words of a whole frame check (the first covers the first 5/8 of the frame, the second
// the whole frame, each from the byte after the sync word).
bool FrameCrcOk(const unsigned char* frame, int frameBytes);

} // namespace tolliver
