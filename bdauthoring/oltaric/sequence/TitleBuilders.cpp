// Dispatch of a title to its builder by input kind.
#include "TitleBuilders.h"
#include "JobRecordAlloc.h"

#include "AudioClipBuilder.h"
#include "AvcStreamBuilder.h"
#include "M2tsImporter.h"
#include "MenuBuilder.h"
#include "Mpeg2StreamBuilder.h"
#include "PsDemuxer.h"
#include "SlideShowBuilder.h"
#include "TextStBuilder.h"
#include "TsDemuxer.h"
#include "TitleClassifier.h"
#include "Vc1StreamBuilder.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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

void SetField(char* field, const std::string& value) {
    std::memset(field, 0, kPathSize);
    std::strncpy(field, value.c_str(), kPathSize - 1);
}

// Demultiplexes the title's input into VID.ES/AUD.ES, then runs the elementary-stream build on
// a copy of the job whose title names them. The two files are deleted after the build.
template <class Builder>
int BuildFromMultiplex(const CWorker& worker, int kind, int t, const AuthoringJob& job, ClipProgramInfo& info,
                       EntryPointBuffers& ep) {
    const std::string folder = job.BDFolder;
    const std::string input(job.Title[t].Video_File, strnlen(job.Title[t].Video_File, kPathSize));
    bool audio = false;
    int r;
    if (kind == 22) {
        CPsDemuxer d;
        d.m_hNotifyWnd = worker.m_hNotifyWnd;
        d.m_pAbortFlag = worker.m_pAbortFlag;
        d.m_pLog = worker.m_pLog;
        r = d.Run(input, folder, audio);
    } else {
        CTsDemuxer d;
        d.m_hNotifyWnd = worker.m_hNotifyWnd;
        d.m_pAbortFlag = worker.m_pAbortFlag;
        d.m_pLog = worker.m_pLog;
        r = d.Run(input, folder, kind == kInputAvcTs ? 0x1B : 0x02, audio);
    }
    if (r == 0) {
        JobRecordPtr copy = CopyJobRecord(job);
        if (!copy)
            throw std::bad_alloc();
        SetField(copy->Title[t].Video_File, VideoEsPath(folder));
        SetField(copy->Title[t].Audio_File[0], audio ? AudioEsPath(folder) : std::string());
        r = Make<Builder>(worker, ep)->Build(t, *copy, info);
    }
    std::remove(VideoEsPath(folder).c_str());
    std::remove(AudioEsPath(folder).c_str());
    return r;
}

} // namespace

int RunTitleBuilder(const CWorker& worker, int kind, int t, const AuthoringJob& job, ClipProgramInfo& info,
                    EntryPointBuffers& ep, std::uint32_t& firstPts) {
    switch (kind) {
    case kInputVc1Es:
        return Make<CVc1StreamBuilder>(worker, ep)->Build(t, job, info);
    case kInputMpeg2Es:
        return Make<CMpeg2StreamBuilder>(worker, ep)->Build(t, job, info);
    case kInputAvcEs:
        return Make<CAvcStreamBuilder>(worker, ep)->Build(t, job, info);
    case kInputAudioOnly:
        return Make<CAudioClipBuilder>(worker, ep)->Build(t, job, info);
    case kInputMpeg2Ts:
    case kInputProgramStream:
        return BuildFromMultiplex<CMpeg2StreamBuilder>(worker, kind, t, job, info, ep);
    case kInputAvcTs:
        return BuildFromMultiplex<CAvcStreamBuilder>(worker, kind, t, job, info, ep);
    case kInputPictureFolder:
        return Make<CSlideShowBuilder>(worker, ep)->Build(t, job, info);
    case kInputTextSubtitle:
        return Make<CTextSTBuilder>(worker, ep)->Build(t, job, info);
    case kInputBmp:
    case kInputJpeg:
    case kInputAlwaysOnMenu:
    case kInputPopupMenu:
        return Make<CMenuBuilder>(worker, ep)->Run(t, job, info, kind);
    case kInputM2ts:
        return Make<CM2tsImporter>(worker, ep)->Import(t, job, info, firstPts);
    default:
        return kNoTitleBuilder;
    }
}

} // namespace oltaric
