// CMenuBuilder: picture menus (still, background audio, buttons) and IG-only menus.
#include "MenuBuilder.h"

#include "AudioPacketizer.h"
#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "ClipRecordFill.h"
#include "EntryPointFile.h"
#include "FramePeriod.h"
#include "IgStreamBuilder.h"
#include "IntermediatePacketReader.h"
#include "PacketOutput.h"
#include "PacketSchedule.h"
#include "PictureReader.h"
#include "SourcePacket.h"
#include "StatusCodes.h"
#include "StillEncoder.h"
#include "StillVideoStream.h"
#include "TitleAudio.h"
#include "TitleClassifier.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace oltaric {
namespace {

constexpr std::uint64_t kLeadTicks = 24192000; // the still arrives at most 0.896 s before it is decoded

std::string ClipInfoPath(const std::string& folder, bool backup, int t) {
    char name[48];
    std::snprintf(name, sizeof name, "BDMV/%sCLIPINF/%05d.clpi", backup ? "BACKUP/" : "", t);
    return JoinPath(folder, name);
}

} // namespace

int CMenuBuilder::FailWrite(const std::string& path) const {
    std::string text = std::string("Process fails: cannot write ") + path + " (" + std::strerror(errno) + ")";
    PostStatus(kProcessFails, text.c_str());
    return 99;
}

void CMenuBuilder::RemoveOutputs(const std::string& folder, int t) const {
    std::remove(ClipStreamPath(folder, t).c_str());
    std::remove(ClipInfoPath(folder, false, t).c_str());
    std::remove(ClipInfoPath(folder, true, t).c_str());
    std::remove(EntryPointFilePath(folder, t).c_str());
}

int CMenuBuilder::Run(int t, const AuthoringJob& job, ClipProgramInfo& info, int kind) {
    switch (kind) {
    case kInputBmp:
    case kInputJpeg:
        return BuildPictureMenu(t, job, info);
    case kInputAlwaysOnMenu:
        PostStatus(1386);
        return BuildInteractiveClip(t, job, info);
    case kInputPopupMenu:
        PostStatus(1387);
        return BuildInteractiveClip(t, job, info);
    default:
        PostStatus(1989);
        return 99;
    }
}

int CMenuBuilder::BuildInteractiveClip(int t, const AuthoringJob& job, ClipProgramInfo& info) {
    const AuthoringTitle& title = job.Title[t];
    if (title.Option_TV_System == 4)
        info.FrameRate = 4;
    else if (title.Option_TV_System == 3)
        info.FrameRate = 3;
    // the other options, and the checks of missing ones, are the IG-only clip's own
    CIGStreamBuilder ig;
    ig.m_hNotifyWnd = m_hNotifyWnd;
    ig.m_pAbortFlag = m_pAbortFlag;
    ig.m_pLog = m_pLog;
    int r = ig.BuildClip(t, job, kTitleStartPts, 1, info);
    if (r == 100 || Aborted())
        return 100;
    if (r != 0) {
        PostStatus(1991);
        return 99;
    }
    return 0;
}

int CMenuBuilder::BuildPictureMenu(int t, const AuthoringJob& job, ClipProgramInfo& info) {
    int r = WritePictureMenu(t, job, info);
    std::remove(AudioIntermediatePath(job.BDFolder).c_str());
    if (r != 0)
        RemoveOutputs(job.BDFolder, t);
    return r;
}

int CMenuBuilder::WritePictureMenu(int t, const AuthoringJob& job, ClipProgramInfo& info) {
    const AuthoringTitle& title = job.Title[t];
    const std::string folder = job.BDFolder;
    PostStatus(1380);
    EntryPointBuffers* ep = FreshEntryPoints(m_pEntryPoints, ownEntryPoints_);
    std::remove(AudioIntermediatePath(folder).c_str());

    info.PcrPid = PID_PCR;
    if (SetStillVideoStream(*this, title, info) != 0)
        return 99;
    const int tv = title.Option_TV_System;
    const int aspect = info.AspectRatio;
    const std::uint32_t period = FramePeriod::FromRateCode(info.FrameRate).FrameTicks();
    std::uint32_t s = period + 1045557;

    const std::string picture(title.Video_File, strnlen(title.Video_File, kPathSize));
    if (PictureKindOfFile(picture) == PictureKind::None) {
        std::string line = std::string(StatusText(3961)) + ": " + picture;
        PostStatus(3961, line.c_str());
        return 99;
    }

    TitleAudio audio = PrepareTitleAudio(*this, job, t, info, false);
    if (audio.result)
        return audio.result;

    IgDisplaySet set;
    const bool buttons = title.Button_Count != 0;
    if (buttons) {
        CIGStreamBuilder ig;
        ig.m_hNotifyWnd = m_hNotifyWnd;
        ig.m_pAbortFlag = m_pAbortFlag;
        ig.m_pLog = m_pLog;
        if (ig.BuildSegments(t, job, s, info.FrameRate, 1, CLIP_START_TICKS + 4 * 846, set) < 0) {
            if (Aborted())
                return 100;
            PostStatus(1991);
            return 99;
        }
        s = set.startPts;
        const int n = info.StreamCount;
        if (n < kMaxStreams) {
            info.StreamType[n] = 0x91;
            info.SourcePid[n] = PID_IG;
            info.ElementaryPid[n] = PID_IG;
            info.EsInfoLength[n] = 0;
            info.StreamCount = std::uint16_t(n + 1);
        }
    }

    PostStatus(3003);
    CStillEncoder encoder;
    encoder.m_hNotifyWnd = m_hNotifyWnd;
    encoder.m_pAbortFlag = m_pAbortFlag;
    encoder.m_pLog = m_pLog;
    encoder.m_nReportProgress = 1;
    std::vector<std::uint8_t> pes;
    if (encoder.Encode(picture, s - period, tv, aspect, 0, pes) != 4)
        return Aborted() ? 100 : 99;
    if (Aborted())
        return 100;

    IntermediatePacketReader audioReader;
    if (audio.present && !audioReader.Open(AudioIntermediatePath(folder))) {
        PostStatus(3917);
        return 99;
    }
    const std::string clipPath = ClipStreamPath(folder, t);
    PacketOutput clip;
    if (!clip.Open(clipPath))
        return FailWrite(clipPath);
    PacketSchedule schedule(clip);
    schedule.WriteHead(CLIP_START_TICKS, info);
    schedule.SetVideoBuffer(std::uint32_t(CStillEncoder::kVbvBytes), kLeadTicks);
    if (audio.present)
        schedule.AttachAudio(&audioReader);
    // the buttons first: they must be decoded before the page is shown with the still
    for (const TsPacket& p : set.packets) {
        if (Aborted())
            return 100;
        schedule.SendTimed(p, schedule.Now());
    }
    const std::uint32_t spn = schedule.SendVideo(pes, s - period, PID_VIDEO);
    ep->AddEntry(s, spn, ClassifyIEndOffset(std::uint32_t(pes.size())));
    schedule.FinishAudio();
    schedule.PadToUnit();
    audioReader.Close();
    if (!clip.Close() || clip.Failed())
        return FailWrite(clipPath);
    if (Aborted())
        return 100;

    ep->BuildCoarseTable();
    auto record = std::make_unique<ClipInfoRecord>();
    std::memset(record.get(), 0, sizeof(ClipInfoRecord));
    const double seconds = std::clamp(title.fIG_Duration[0], 0.0, 40000.0);
    std::uint32_t end = s + std::uint32_t(std::trunc(seconds * 90000.0));
    if (audio.present)
        end = std::max(end, audio.endPts);
    FillClipInfoRecord(*record, info, title, schedule.PacketCount(), s, end, 1);
    record->ApplicationType = 1;
    if (WriteClipInformationFiles(*this, folder, t, *record, *ep) != 0)
        return FailWrite(ClipInfoPath(folder, false, t));
    const std::string epPath = EntryPointFilePath(folder, t);
    if (!WriteEntryPointFile(epPath, kEpKindPictureMenu, ep->EntryPts.data(), ep->EntryCount))
        return FailWrite(epPath);
    return 0;
}

} // namespace oltaric
