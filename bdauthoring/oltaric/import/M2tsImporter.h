// CM2tsImporter: the clip of a title whose input is already a stream of 192-byte source packets
// (M2TS). The packets are copied unchanged to "<BDFolder>/BDMV/STREAM/<n>.m2ts" and padded with
// null packets to a multiple of 32; the video's entry points, the stream attributes (the audio
// ones from a whole frame), the PCR and PMT PIDs and the recording rate (from the arrival times
// of the whole stream) go into the two clip information files and the .EP file (kind 100).
//
// Threads: the job's worker thread; the abort flag is read between packets. When it stops the
// copy, the clip and its information are completed from the packets copied so far.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <cstdint>
#include <memory>

namespace oltaric {

class CM2tsImporter : public CWorker {
public:
    // 0 imported (firstPts: the first entry point's PTS), 99 failed (status posted).
    int Import(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info, std::uint32_t& firstPts);

    EntryPointBuffers* m_pEntryPoints = nullptr;

private:
    std::unique_ptr<EntryPointBuffers> ownEntryPoints_;
};

} // namespace oltaric
