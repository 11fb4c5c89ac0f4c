// CAudioClipBuilder: the clip of a title that has audio but no video: the title's first audio
// file becomes "<BDFolder>/BDMV/STREAM/<n>.m2ts" with one audio stream (PID 0x1100), PCR packets
// at least every 90 ms, and its two clip information files with an entry-point map on the audio
// (every coded frame, or a PCM block every half second). No .EP side file.
//
// Threads: created, configured, called once and deleted by the authoring sequence on the job's
// worker thread; the packetizer it runs reads the abort flag. The EntryPointBuffers are borrowed
// when m_pEntryPoints is set, else its own.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <memory>

namespace oltaric {

class CAudioClipBuilder : public CWorker {
public:
    // 0 built; 99 failed (status posted; a missing audio file is a failure too); 100 cancelled;
    // 0xFFFF no frame rate given.
    int Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);

    EntryPointBuffers* m_pEntryPoints = nullptr;

private:
    std::unique_ptr<EntryPointBuffers> ownEntryPoints_;
};

} // namespace oltaric
