// Dispatch of a title to its builder by input kind.
#include "TitleBuilders.h"

#include "AudioClipBuilder.h"
#include "AvcStreamBuilder.h"
#include "Mpeg2StreamBuilder.h"
#include "TitleClassifier.h"
#include "Vc1StreamBuilder.h"

#include <memory>

namespace oltaric {

namespace {

template <class Builder>
std::unique_ptr<Builder> Make(const CWorker& from, EntryPointBuffers& ep) {
    auto b = std::make_unique<Builder>();
    b->m_hNotifyWnd = from.m_hNotifyWnd;
    b->m_pAbortFlag = from.m_pAbortFlag;
    b->m_pLog = from.m_pLog;
    b->m_pEntryPoints = &ep;
    return b;
}

} // namespace

int RunTitleBuilder(const CWorker& worker, int kind, int t, const AuthoringJob& job, ClipProgramInfo& info,
                    EntryPointBuffers& ep, std::uint32_t& firstPts) {
    (void)firstPts;
    switch (kind) {
    case kInputVc1Es:
        return Make<CVc1StreamBuilder>(worker, ep)->Build(t, job, info);
    case kInputMpeg2Es:
        return Make<CMpeg2StreamBuilder>(worker, ep)->Build(t, job, info);
    case kInputAvcEs:
        return Make<CAvcStreamBuilder>(worker, ep)->Build(t, job, info);
    case kInputAudioOnly:
        return Make<CAudioClipBuilder>(worker, ep)->Build(t, job, info);
    default:
        return kNoTitleBuilder;
    }
}

} // namespace oltaric
