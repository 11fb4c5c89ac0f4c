// Checking and laying out the audio CD's tracks.
#include "CdTrackPlan.h"

#include "EngineText.h"

#include <cstdio>

namespace discengines {

std::uint64_t CdTrackSectors(std::uint64_t pcmBytes) {
    const std::uint64_t sectors = (pcmBytes + kCdSectorBytes - 1) / kCdSectorBytes;
    return sectors < kCdMinTrackSectors ? kCdMinTrackSectors : sectors;
}

std::string PlanCdTracks(const std::vector<std::string>& files, std::vector<CdTrack>& tracks) {
    tracks.clear();
    if (files.empty())
        return text::NoTracks();
    if (files.size() > kCdMaxTracks)
        return text::TooManyTracks(files.size());
    std::uint64_t lsn = 0;
    for (const std::string& file : files) {
        std::string reason;
        auto layout = ReadWavLayout(file, reason);
        if (!layout)
            return text::BadTrack(file, reason);
        if (!IsCdAudio(*layout))
            return text::NotCdAudio(file, layout->samplesPerSecond, layout->bitsPerSample, layout->channels);
        CdTrack track{file, *layout, CdTrackSectors(layout->dataSize), lsn};
        lsn += track.sectors;
        tracks.push_back(std::move(track));
    }
    return {};
}

std::string CueTime(std::uint64_t lsn) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02llu:%02llu:%02llu",
                  static_cast<unsigned long long>(lsn / (60 * kCdSectorsPerSecond)),
                  static_cast<unsigned long long>(lsn / kCdSectorsPerSecond % 60),
                  static_cast<unsigned long long>(lsn % kCdSectorsPerSecond));
    return buffer;
}

} // namespace discengines
