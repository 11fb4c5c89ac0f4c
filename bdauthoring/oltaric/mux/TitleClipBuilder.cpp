// BuildTitleClip: one builder object per title.
#include "TitleClipBuilder.h"

#include "AudioClipBuilder.h"
#include "AvcStreamBuilder.h"
#include "Mpeg2StreamBuilder.h"
#include "Vc1StreamBuilder.h"

#include <memory>

namespace oltaric {

namespace {
template <class Builder>
int RunOnce(const CWorker& worker, const AuthoringJob& job, int titleIndex, ClipProgramInfo& info,
            EntryPointBuffers& entryPoints) {
    auto b = std::make_unique<Builder>();
    b->m_hNotifyWnd = worker.m_hNotifyWnd;
    b->m_pAbortFlag = worker.m_pAbortFlag;
    b->m_pLog = worker.m_pLog;
    b->m_pEntryPoints = &entryPoints;
    return b->Build(titleIndex, job, info);
}
} // namespace

int BuildTitleClip(const CWorker& worker, const AuthoringJob& job, int titleIndex, int inputKind,
                   ClipProgramInfo& info, EntryPointBuffers& entryPoints) {
    switch (inputKind) {
    case kTitleVc1: return RunOnce<CVc1StreamBuilder>(worker, job, titleIndex, info, entryPoints);
    case kTitleMpeg2: return RunOnce<CMpeg2StreamBuilder>(worker, job, titleIndex, info, entryPoints);
    case kTitleAudioOnly: return RunOnce<CAudioClipBuilder>(worker, job, titleIndex, info, entryPoints);
    case kTitleAvc: return RunOnce<CAvcStreamBuilder>(worker, job, titleIndex, info, entryPoints);
    default: return -1;
    }
}

} // namespace oltaric
