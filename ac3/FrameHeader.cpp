// Frame header and CRC checks of AC-3 frames.
#include "FrameHeader.h"

#include <array>

namespace tolliver {

namespace {

// Frame length in 16-bit words by frame-size code (0 ... 37) and rate code (48, 44.1, 32 kHz).
constexpr std::array<std::array<int, 3>, 38> kFrameWords = {{
    {64, 69, 96},       {64, 70, 96},       {80, 87, 120},      {80, 88, 120},      {96, 104, 144},
    {96, 105, 144},     {112, 121, 168},    {112, 122, 168},    {128, 139, 192},    {128, 140, 192},
    {160, 174, 240},    {160, 175, 240},    {192, 208, 288},    {192, 209, 288},    {224, 243, 336},
    {224, 244, 336},    {256, 278, 384},    {256, 279, 384},    {320, 348, 480},    {320, 349, 480},
    {384, 417, 576},    {384, 418, 576},    {448, 487, 672},    {448, 488, 672},    {512, 557, 768},
    {512, 558, 768},    {640, 696, 960},    {640, 697, 960},    {768, 835, 1152},   {768, 836, 1152},
    {896, 975, 1344},   {896, 976, 1344},   {1024, 1114, 1536}, {1024, 1115, 1536}, {1152, 1253, 1728},
    {1152, 1254, 1728}, {1280, 1393, 1920}, {1280, 1394, 1920},
}};

constexpr std::array<int, 3> kRates = {48000, 44100, 32000};

std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t c = std::uint16_t(i << 8);
        for (int b = 0; b < 8; ++b)
            c = std::uint16_t((c & 0x8000) ? (c << 1) ^ 0x8005 : (c << 1));
        t[i] = c;
    }
    return t;
}

} // namespace

FrameInfo ReadFrameInfo(const unsigned char* header) {
    FrameInfo info;
    if (header[0] != 0x0B || header[1] != 0x77)
        return info;
    int rateCode = header[4] >> 6;
    int sizeCode = header[4] & 0x3F;
    if (rateCode == 3)
        return info;
    info.sampleRate = kRates[std::size_t(rateCode)];
    if (sizeCode < int(kFrameWords.size()))
        info.frameBytes = 2 * kFrameWords[std::size_t(sizeCode)][std::size_t(rateCode)];
    return info;
}

std::uint16_t Crc16(const unsigned char* data, std::size_t length, std::uint16_t crc) {
    static const std::array<std::uint16_t, 256> table = MakeCrcTable();
    for (std::size_t i = 0; i < length; ++i)
        crc = std::uint16_t((crc << 8) ^ table[((crc >> 8) ^ data[i]) & 0xFF]);
    return crc;
}

bool FrameCrcOk(const unsigned char* frame, int frameBytes) {
    if (frameBytes < 8)
        return false;
    int words = frameBytes / 2;
    int crc1Bytes = 2 * ((words >> 1) + (words >> 3));
    return Crc16(frame + 2, std::size_t(crc1Bytes - 2)) == 0 &&
           Crc16(frame + 2, std::size_t(frameBytes - 2)) == 0;
}

} // namespace tolliver
