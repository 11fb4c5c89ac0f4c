// CSlideShowBuilder: options, the picture list, the still loop through the packet schedule, and
// the clip's information and side files.
#include "SlideShowBuilder.h"

#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "ClipRecordFill.h"
#include "EntryPointFile.h"
#include "FramePeriod.h"
#include "PacketOutput.h"
#include "PacketSchedule.h"
#include "PictureReader.h"
#include "SourcePacket.h"
#include "StatusCodes.h"
#include "StillEncoder.h"
#include "StillVideoStream.h"
#include "TitleAudio.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace oltaric {
namespace {

constexpr std::uint64_t kLeadTicks = 24192000; // a still arrives at most 0.896 s before it is decoded
constexpr std::uint32_t kDefaultSlideTicks = 5 * 90000;

} // namespace

std::vector<std::string> ListPictureFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return names;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        if (PictureKindOfFile(e.path().string()) != PictureKind::None)
            names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end()); // char_traits<char> compares as unsigned bytes
    for (std::string& n : names)
        n = JoinPath(folder, n);
    return names;
}

std::uint32_t SlideDuration(bool hasMark, double seconds) {
    if (!hasMark || !(seconds > 0) || seconds > 3600.0)
        return kDefaultSlideTicks;
    double ticks = seconds * 90000.0;
    double whole = std::floor(ticks);
    auto d = std::uint32_t(ticks - whole > 0.4 ? whole + 1 : whole);
    return d ? d : kDefaultSlideTicks;
}

int CSlideShowBuilder::CountPictures(const std::string& folder) { return int(ListPictureFiles(folder).size()); }

int CSlideShowBuilder::FailWrite(const std::string& path) const {
    std::string text = std::string("Process fails: cannot write ") + path + " (" + std::strerror(errno) + ")";
    PostStatus(kProcessFails, text.c_str());
    return 99;
}

void CSlideShowBuilder::RemoveOutputs(const std::string& folder, int t) const {
    char name[32];
    std::snprintf(name, sizeof name, "%05d.clpi", t);
    std::remove(ClipStreamPath(folder, t).c_str());
    std::remove(JoinPath(folder, std::string("BDMV/CLIPINF/") + name).c_str());
    std::remove(JoinPath(folder, std::string("BDMV/BACKUP/CLIPINF/") + name).c_str());
    std::remove(EntryPointFilePath(folder, t).c_str());
    std::remove(JoinPath(folder, "RAW.M2V").c_str());
}

int CSlideShowBuilder::Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info) {
    int r = Run(titleIndex, job, info);
    if (r != 0)
        RemoveOutputs(job.BDFolder, titleIndex);
    return r;
}

int CSlideShowBuilder::Run(int t, const AuthoringJob& job, ClipProgramInfo& info) {
    const AuthoringTitle& title = job.Title[t];
    const std::string folder = job.BDFolder;
    PostStatus(1360);
    EntryPointBuffers* ep = FreshEntryPoints(m_pEntryPoints, ownEntryPoints_);

    if (SetStillVideoStream(*this, title, info) != 0)
        return 99;
    const int tv = title.Option_TV_System;
    const int aspect = info.AspectRatio;
    const std::uint32_t period = FramePeriod::FromRateCode(info.FrameRate).FrameTicks();

    bool hasMark = t < job.PlayList_Count && t < kMaxPlayLists && job.PlayList[t].Chapter_Mark_Count > 0;
    const std::uint32_t duration = SlideDuration(hasMark, hasMark ? job.PlayList[t].Mark[0] : 0.0);

    std::vector<std::string> pictures = ListPictureFiles(std::string(title.Video_File, strnlen(title.Video_File, kPathSize)));
    if (pictures.empty()) {
        PostStatus(1968);
        return 99;
    }
    // every presentation time must stay below 2^32 ticks
    if (std::uint64_t(kTitleStartPts) + std::uint64_t(duration) * pictures.size() >= 0xFFFFFFFFull) {
        PostStatus(1950);
        return 99;
    }
    PostStatus(3218);
    PostProgress(0);

    const std::string clipPath = ClipStreamPath(folder, t);
    PacketOutput clip;
    if (!clip.Open(clipPath))
        return FailWrite(clipPath);
    info.PcrPid = PID_PCR;
    PacketSchedule schedule(clip);
    schedule.WriteHead(CLIP_START_TICKS, info);
    schedule.SetVideoBuffer(std::uint32_t(CStillEncoder::kVbvBytes), kLeadTicks);

    CStillEncoder encoder;
    encoder.m_hNotifyWnd = m_hNotifyWnd;
    encoder.m_pAbortFlag = m_pAbortFlag;
    encoder.m_pLog = m_pLog;
    std::vector<std::uint8_t> pes;
    std::uint8_t tableCounter = 0;
    std::uint32_t pts = kTitleStartPts;
    std::uint64_t frames = 0;
    const std::size_t n = pictures.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (Aborted())
            return 100;
        if (k > 0) {
            pts += duration;
            frames += duration / period;
        }
        std::uint32_t dts = pts - period;
        if (encoder.Encode(pictures[k], dts, tv, aspect, std::uint32_t(frames), pes) != 4)
            return 99;
        if (Aborted())
            return 100;
        if (k > 0) {
            // The tables again just before each still, so that playback can start at any slide.
            ++tableCounter;
            std::uint64_t at = std::max<std::uint64_t>(schedule.Now(), std::uint64_t(dts) * 300 - kLeadTicks);
            SourcePacket p;
            WritePatPacket(p, at, info);
            p[7] = std::uint8_t((p[7] & 0xF0) | (tableCounter & 0x0F));
            schedule.SendTimed(std::span<const std::uint8_t>(p).subspan(4), at);
            if (!WritePmtPacket(p, at, info))
                return FailWrite(clipPath);
            p[7] = std::uint8_t((p[7] & 0xF0) | (tableCounter & 0x0F));
            schedule.SendTimed(std::span<const std::uint8_t>(p).subspan(4), at);
            WriteSitPacket(p, at);
            p[7] = std::uint8_t((p[7] & 0xF0) | (tableCounter & 0x0F));
            schedule.SendTimed(std::span<const std::uint8_t>(p).subspan(4), at);
        }
        std::uint32_t spn = schedule.SendVideo(pes, dts, PID_VIDEO);
        ep->AddEntry(pts, spn, ClassifyIEndOffset(std::uint32_t(pes.size())));
        if (clip.Failed())
            return FailWrite(clipPath);
        PostProgress(std::int32_t(std::uint64_t(k + 1) * 100 / n));
    }
    schedule.PadToUnit();
    if (!clip.Close())
        return FailWrite(clipPath);

    ep->BuildCoarseTable();
    auto record = std::make_unique<ClipInfoRecord>();
    FillClipInfoRecord(*record, info, title, schedule.PacketCount(), kTitleStartPts, pts + duration, 1);
    record->ApplicationType = 2;
    if (WriteClipInformationFiles(*this, folder, t, *record, *ep) != 0) {
        char name[32];
        std::snprintf(name, sizeof name, "BDMV/CLIPINF/%05d.clpi", t);
        return FailWrite(JoinPath(folder, name));
    }
    const std::string epPath = EntryPointFilePath(folder, t);
    if (!WriteEntryPointFile(epPath, kEpKindSlideShow, ep->EntryPts.data(), ep->EntryCount))
        return FailWrite(epPath);
    return 0;
}

} // namespace oltaric
