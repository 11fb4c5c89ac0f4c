// CSlideShowBuilder: the title whose video input is a folder of JPEG and BMP pictures. Every
// picture (in the byte order of the file names) becomes one MPEG-2 intra-coded still of the
// still encoder, shown for the same time D (the title's playlist's first chapter mark, 5 s
// when it has none), so picture k is presented at 1,048,560 + k x D (90 kHz). The stills go out
// on PID 0x1011 through the clip's PacketSchedule into "<BDFolder>/BDMV/STREAM/<n>.m2ts", with
// one entry point each; then the clip information (application type 2) and its backup copy, and
// the ".EP" side file of kind 6, from which the authoring sequence makes one chapter per slide.
// A picture that cannot be loaded fails the title; a failed or cancelled build removes the clip
// and its files.
//
// Threads: created, configured, called once and deleted by the authoring sequence on the job's
// worker thread; the abort flag is read between pictures.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace oltaric {

// The pictures of `folder` (plain files whose first bytes are "BM" or FF D8 FF) in the byte
// order of their names.
std::vector<std::string> ListPictureFiles(const std::string& folder);
// D in 90 kHz ticks from a first chapter mark in seconds: rounded up when the fraction exceeds
// 0.4; 5 s when the mark is missing, not positive or too large to present.
std::uint32_t SlideDuration(bool hasMark, double seconds);

class CSlideShowBuilder : public CWorker {
public:
    // 0 built; 99 failed (status posted); 100 cancelled.
    int Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);
    // The number of pictures in the folder.
    static int CountPictures(const std::string& folder);

    EntryPointBuffers* m_pEntryPoints = nullptr;

private:
    int Run(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);
    int FailWrite(const std::string& path) const;
    void RemoveOutputs(const std::string& folder, int titleIndex) const;

    std::unique_ptr<EntryPointBuffers> ownEntryPoints_;
};

} // namespace oltaric
