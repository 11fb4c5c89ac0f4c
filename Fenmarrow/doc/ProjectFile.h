// The ".vid" project file: seven track records (type, effect chain, gain, height, title) each with
// its clip records (media path, placement, crop, transition number). Reading checks every field
// against what the writer produces and throws CArchiveException before anything is allocated
// beyond the bytes left; the record is plain data, so a file is read without importing any clip.
#pragma once
#include "archive/Archive.h"
#include "core/Guid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenmarrow {

struct ClipRecord {
    std::string path; // UTF-8
    std::int64_t begin = 0, end = 0, cropBegin = 0, cropEnd = 0;
    std::uint32_t transition = 0;
};

struct TrackRecord {
    GUID type{};
    // The whole effect-chain value (its first 4 bytes are its size); empty when the track has none.
    std::vector<std::uint8_t> effects;
    float gain = 1.0f;
    std::uint32_t height = 0;
    std::string title; // UTF-8
    std::vector<ClipRecord> clips;
};

struct ProjectRecord {
    std::vector<TrackRecord> tracks;
};

inline constexpr std::uint32_t kProjectTrackCount = 7;
inline constexpr std::uint32_t kMaxTrackHeight = 10000;

// Reads a whole project; throws CArchiveException (generic for a field the writer never
// produces, endOfFile for a file that ends inside a record).
ProjectRecord ReadProject(CArchive& ar);
void WriteProject(CArchive& ar, const ProjectRecord& project);

} // namespace fenmarrow
