// The bitmap-subtitle step a video builder runs when its title has a subtitle script: it writes
// "<BDFolder>/SUB.MPG" (PID 0x1200 packets with their arrival times, in either intermediate
// layout IntermediatePacketReader accepts). CPGStreamBuilder is registered here; while none is
// registered (nullptr) a title's subtitle script is reported as not presented (1761).
#pragma once

#include "AuthoringJob.h"
#include "Worker.h"

#include <cstdint>
#include <string>

namespace oltaric {

// (worker fields, job, title index, video width, height (at most 1920 x 1080), first
// presentation time (90 kHz), BD frame-rate code) -> 0 when SUB.MPG was written, -1 on failure.
using PgStreamStep = int (*)(const CWorker& worker, const AuthoringJob& job, int titleIndex, int width, int height,
                             std::uint32_t startPts, int frameRateCode);

PgStreamStep& ThePgStreamStep();

// "<folder>/SUB.MPG".
std::string SubtitleIntermediatePath(const std::string& folder);

} // namespace oltaric
