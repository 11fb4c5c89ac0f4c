// The builder of each title input kind: one worker object per title, given the sequence's
// worker fields and the title's entry-point arrays, run once and deleted.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <cstdint>

namespace oltaric {

// Returned when no builder takes the kind (the sequence fails the title with 1942).
constexpr int kNoTitleBuilder = -1000;

// The builder's result (0 built, 100 cancelled, any other positive value a failure already
// reported), or kNoTitleBuilder. `firstPts` is set by an imported transport stream.
int RunTitleBuilder(const CWorker& worker, int kind, int titleIndex, const AuthoringJob& job, ClipProgramInfo& info,
                    EntryPointBuffers& entryPoints, std::uint32_t& firstPts);

} // namespace oltaric
