// Fills a clip's ClipInfoRecord from its ClipProgramInfo and the title's language codes: the
// stream slots of video, audio, PG, IG and text subtitles in stream order, their counts, and the
// clip attributes (48 Mbit/s recording rate, application type 1, the EP stream type).
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"

#include <cstdint>

namespace oltaric {

void FillClipInfoRecord(ClipInfoRecord& record, const ClipProgramInfo& info, const AuthoringTitle& title,
                        std::uint32_t packets, std::uint32_t startPts, std::uint32_t endPts,
                        std::uint8_t epStreamType);

} // namespace oltaric
