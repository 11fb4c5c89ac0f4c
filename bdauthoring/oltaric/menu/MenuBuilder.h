// CMenuBuilder: the clip of a menu title. A picture menu (input kinds 81 BMP, 82 JPEG) becomes
// one clip multiplexing the picture as an MPEG-2 still (PID 0x1011), the title's first audio
// file as background sound (0x1100) and the page of buttons as an Interactive Graphics display
// set (0x1400), all through one PacketSchedule, with one entry point, clip information of
// application type 1 and the ".EP" side file of kind 81. An always-on (86) or pop-up (87) menu
// is an IG-only clip made by CIGStreamBuilder::BuildClip. A menu whose buttons or named audio
// cannot be built fails; a failed or cancelled menu removes its clip, clip information, side
// file and AUD.MPG.
//
// Threads: created, configured, run once and deleted by the authoring sequence on the job's
// worker thread.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

#include <memory>
#include <string>

namespace oltaric {

class CMenuBuilder : public CWorker {
public:
    // 0 built, 100 cancelled, 99 (or another positive value) failed with its status posted.
    int Run(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info, int kind);
    int BuildInteractiveClip(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);
    int BuildPictureMenu(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);

    EntryPointBuffers* m_pEntryPoints = nullptr;

private:
    int WritePictureMenu(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info);
    int FailWrite(const std::string& path) const;
    void RemoveOutputs(const std::string& folder, int titleIndex) const;

    std::unique_ptr<EntryPointBuffers> ownEntryPoints_;
};

} // namespace oltaric
