// The audio CD's track layout: each WAV's PCM padded with silence to at least 4 seconds and to
// whole 2,352-byte sectors, the tracks one after the other without gaps.
#pragma once

#include "WavLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace discengines {

inline constexpr std::uint64_t kCdSectorBytes = 2352;
inline constexpr std::uint64_t kCdSectorsPerSecond = 75;
inline constexpr std::uint64_t kCdMinTrackSectors = 4 * kCdSectorsPerSecond;
inline constexpr std::size_t kCdMaxTracks = 99;
// 79 min 57 s: what the image burner takes when its drive states no size.
inline constexpr std::uint64_t kCdImageSectors = (79 * 60 + 57) * kCdSectorsPerSecond;

struct CdTrack {
    std::string path;
    WavLayout layout;
    std::uint64_t sectors = 0;  // after padding
    std::uint64_t startLsn = 0; // first sector on the disc
    std::uint64_t PaddedBytes() const { return sectors * kCdSectorBytes; }
    std::uint64_t PadBytes() const { return PaddedBytes() - layout.dataSize; }
};

// Sectors a track of `pcmBytes` takes.
std::uint64_t CdTrackSectors(std::uint64_t pcmBytes);

// Checks every file and lays the tracks out; an empty text when all is well, else the failure
// message naming the file (not a WAV, not 44.1 kHz/16-bit/stereo PCM) or the count.
std::string PlanCdTracks(const std::vector<std::string>& files, std::vector<CdTrack>& tracks);

// "MM:SS:FF" of a sector address, as a CUE sheet writes it.
std::string CueTime(std::uint64_t lsn);

} // namespace discengines
