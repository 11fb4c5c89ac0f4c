// VtsIfo: the fields of a video title set information file (VTS_nn_0.IFO) that the title reader
// uses, read from the whole file in memory with every offset and count checked.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dvd {

// Limits of the format.
inline constexpr unsigned kMaxAudioStreams = 8;
inline constexpr unsigned kMaxSubpictureStreams = 32;
inline constexpr unsigned kMaxTitles = 99;
inline constexpr unsigned kMaxPrograms = 99;
inline constexpr unsigned kMaxCells = 255;

struct IfoAudioAttributes {
    std::array<std::uint8_t, 8> bytes{};
    unsigned Coding() const { return bytes[0] >> 5; }
    unsigned Channels() const { return (bytes[1] & 7u) + 1; }
    std::uint16_t Language() const { return std::uint16_t((bytes[2] << 8) | bytes[3]); }
};

struct IfoSubpictureAttributes {
    std::array<std::uint8_t, 6> bytes{};
    std::uint16_t Language() const { return std::uint16_t((bytes[2] << 8) | bytes[3]); }
};

struct IfoCell {
    std::uint8_t category = 0; // block mode bits 7..6, block type bits 5..4
    std::uint32_t firstSector = 0;
    std::uint32_t lastSector = 0; // inclusive, as stored
    // A cell of an angle block other than its first angle.
    bool IsOtherAngle() const { return ((category >> 4) & 3u) == 1 && (category >> 6) != 1; }
};

struct IfoProgramChain {
    unsigned programs = 0;
    unsigned cells = 0;
    std::array<std::uint8_t, 4> playbackTime{}; // hours, minutes, seconds (BCD), frames byte
    std::array<std::uint16_t, 8> audioControl{};
    std::array<std::uint32_t, 32> subpictureControl{};
    std::array<std::uint32_t, 16> palette{}; // subpicture colours, 0x00YYCrCb
    std::vector<std::uint8_t> programMap; // entry cell (1-based) of each program
    std::vector<IfoCell> cellTable;       // cells in playback order
    // Whole seconds of the playback time (the frames byte not counted).
    std::int32_t Seconds() const;
    // Milliseconds including the frames (25 or 29.97 frames per second).
    std::int64_t Milliseconds() const;
};

struct IfoChapter {
    std::uint16_t chain = 0;   // program chain number, 1-based
    std::uint16_t program = 0; // program number, 1-based
};

struct VtsIfo {
    std::uint16_t videoAttributes = 0;
    std::vector<IfoAudioAttributes> audio;
    std::vector<IfoSubpictureAttributes> subpictures;
    std::vector<IfoProgramChain> chains;
    std::vector<std::vector<IfoChapter>> titles; // chapter entries of each title
    bool IsWide() const { return ((videoAttributes >> 10) & 3u) == 3; }
};

// Reads the file; false with a reason in `error` when any field lies outside the file or any
// count, chain, program or cell number is outside the format's limits.
bool ParseVtsIfo(std::span<const std::uint8_t> file, VtsIfo& out, std::string& error);

} // namespace dvd
