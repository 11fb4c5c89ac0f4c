// The entry point the authoring sequence calls for the clip of one title: it picks the builder
// for the title's input kind (1 VC-1, 2 MPEG-2, 3 audio only, 4 AVC elementary stream), gives it
// the caller's worker fields and entry-point buffers, runs it once and deletes it. The caller
// zero-fills `info` and `entryPoints` for the title and reads the .EP side file afterwards.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

namespace oltaric {

enum TitleInputKind : int {
    kTitleVc1 = 1,
    kTitleMpeg2 = 2,
    kTitleAudioOnly = 3,
    kTitleAvc = 4,
};

// The builder's result (0 built, 99 failed, 100 cancelled, 0xFFFF no frame rate, 1 AVC without
// pictures); -1 for an input kind this step does not build.
int BuildTitleClip(const CWorker& worker, const AuthoringJob& job, int titleIndex, int inputKind,
                   ClipProgramInfo& info, EntryPointBuffers& entryPoints);

} // namespace oltaric
