// CVideoStreamBuilder: the frame the three video builders share. One Build turns a title's video
// elementary stream, its first audio file and its subtitle packets into the clip
// "<BDFolder>/BDMV/STREAM/<n>.m2ts" (n = the title's 0-based index, five digits), its two clip
// information files and the entry-point side file "<BDFolder>/<n>.EP". The codec's
// PictureSource cuts the stream into pictures; every picture is stamped with the exact frame
// period, one PES packet each, and sent through the clip's PacketSchedule.
//
// Threads: created, configured, called once and deleted by the authoring sequence on the job's
// worker thread. The abort flag is read between pictures. All state (buffers, schedule, tables)
// belongs to the object; the EntryPointBuffers are borrowed from the creator when it sets
// m_pEntryPoints, else the builder uses its own.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <cstdint>
#include <memory>

namespace oltaric {

class PictureSource;

enum class VideoCodec { Vc1, Mpeg2, Avc };

class CVideoStreamBuilder : public CWorker {
public:
    explicit CVideoStreamBuilder(VideoCodec codec) : codec_(codec) {}

    // 0 built; 99 failed (status posted); 100 cancelled; 0xFFFF no frame rate (MPEG-2, AVC);
    // 1 an AVC stream without any picture (1928).
    int Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);

    EntryPointBuffers* m_pEntryPoints = nullptr;

private:
    int Fail(int code, int result) const;

    VideoCodec codec_;
    std::unique_ptr<EntryPointBuffers> ownEntryPoints_;
};

} // namespace oltaric
