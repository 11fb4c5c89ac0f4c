// The audio step both kinds of clip builder share: probe the title's first audio file, list the
// stream in the title's ClipProgramInfo and packetize it into "<BDFolder>/AUD.MPG".
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <cstdint>

namespace oltaric {

constexpr std::uint32_t kTitleStartPts = 0xFFFF0; // 1,048,560 at 90 kHz, about 11.65 s

struct TitleAudio {
    int result = 0;     // 0 ready (or no audio), 99 failed (reported), 100 cancelled
    bool present = false;
    std::uint32_t endPts = 0;
};

// With `required` (an audio-only title) a missing file is a failure (1309, then 4931).
TitleAudio PrepareTitleAudio(const CWorker& worker, const AuthoringJob& job, int titleIndex, ClipProgramInfo& info,
                             bool required);

} // namespace oltaric
