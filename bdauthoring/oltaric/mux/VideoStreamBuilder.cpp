// CVideoStreamBuilder: headers, audio and subtitles, the picture loop, the clip's files.
#include "VideoStreamBuilder.h"

#include "AudioPacketizer.h"
#include "AvcPictureSource.h"
#include "CutShortWarning.h"
#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "ClipRecordFill.h"
#include "EntryPointFile.h"
#include "FramePeriod.h"
#include "IntermediatePacketReader.h"
#include "Mpeg2PictureSource.h"
#include "PacketOutput.h"
#include "PacketSchedule.h"
#include "PgStreamStep.h"
#include "SourcePacket.h"
#include "TitleAudio.h"
#include "Vc1PictureSource.h"
#include "bits/BitWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace oltaric {
namespace {

constexpr std::size_t kHeaderBytes = 940000;
constexpr std::uint64_t kLeadTicks = 24192000; // 0.896 s

std::uint32_t AvcBufferBytes(int level) {
    return level <= 30 ? 1500000 : level == 31 ? 2100000 : level == 32 ? 3000000 : 3750000;
}

// The PES header of a picture: stream 0xE0 (MPEG-2, AVC) or 0xFD with extension 0x55 (VC-1);
// DTS only when it differs from the PTS.
void PesHeader(bits::BitWriter& w, VideoCodec codec, std::size_t payload, std::uint32_t pts, std::uint32_t dts) {
    bool both = pts != dts;
    bool vc1 = codec == VideoCodec::Vc1;
    std::size_t headerData = (both ? 10 : 5) + (vc1 ? 3 : 0);
    std::size_t length = payload + 3 + headerData;
    w.U32(vc1 ? 0x000001FD : 0x000001E0);
    w.U16(length > 0xFFFF ? 0 : std::uint16_t(length));
    w.U8(0x84);
    w.U8(std::uint8_t((both ? 0xC0 : 0x80) | (vc1 ? 0x01 : 0x00)));
    w.U8(std::uint8_t(headerData));
    std::array<std::uint8_t, 5> s{};
    WritePesTimeStamp(pts, s, both ? 1 : 3);
    w.Bytes(s.data(), s.size());
    if (both) {
        WritePesTimeStamp(dts, s, 2);
        w.Bytes(s.data(), s.size());
    }
    if (vc1) {
        w.U8(0x01);
        w.U8(0x81);
        w.U8(0x55);
    }
}

} // namespace

int CVideoStreamBuilder::Fail(int code, int result) const {
    if (code)
        PostStatus(code);
    return result;
}

int CVideoStreamBuilder::Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info) {
    const AuthoringTitle& title = job.Title[titleIndex];
    const std::string folder = job.BDFolder;
    PostStatus(codec_ == VideoCodec::Vc1 ? 1180 : codec_ == VideoCodec::Mpeg2 ? 1200 : 1160);
    PostStatus(1012);
    EntryPointBuffers* ep = FreshEntryPoints(m_pEntryPoints, ownEntryPoints_);
    // intermediates of an earlier run must never be merged into this clip
    std::remove(AudioIntermediatePath(folder).c_str());
    std::remove(SubtitleIntermediatePath(folder).c_str());

    std::unique_ptr<PictureSource> source;
    if (codec_ == VideoCodec::Vc1)
        source = std::make_unique<Vc1PictureSource>();
    else if (codec_ == VideoCodec::Mpeg2)
        source = std::make_unique<Mpeg2PictureSource>();
    else
        source = std::make_unique<AvcPictureSource>();

    {
        std::FILE* f = std::fopen(title.Video_File, "rb");
        if (!f)
            return Fail(1905, 99);
        std::vector<std::uint8_t> head(kHeaderBytes);
        head.resize(std::fread(head.data(), 1, head.size(), f));
        std::fclose(f);
        source->ParseHeaders(head, info);
    }
    std::uint8_t videoType = codec_ == VideoCodec::Vc1 ? 0xEA : codec_ == VideoCodec::Mpeg2 ? 0x02 : 0x1B;
    info.VideoSourcePid = PID_VIDEO;
    info.VideoStreamType = videoType;
    info.StreamType[0] = videoType;
    info.SourcePid[0] = PID_VIDEO;
    info.ElementaryPid[0] = PID_VIDEO;
    info.EsInfoLength[0] = 0;
    info.StreamCount = 1;
    if (!info.TvSystem)
        info.TvSystem = title.Option_TV_System;
    if (!info.VideoFormat)
        info.VideoFormat = title.Option_Video_Format;
    if (!info.FrameRate)
        info.FrameRate = title.Option_Video_Frame_Rate;
    if (!info.AspectRatio)
        info.AspectRatio = title.Option_Video_Aspect_Ratio;
    if (!info.TvSystem)
        return Fail(1946, 99);
    if (!info.VideoFormat)
        return Fail(1948, 99);
    FramePeriod period = FramePeriod::FromRateCode(info.FrameRate);
    if (!info.FrameRate || !period.Valid())
        return Fail(1950, codec_ == VideoCodec::Vc1 ? 99 : 0xFFFF);
    if (!info.AspectRatio)
        return Fail(1952, 99);

    TitleAudio audio = PrepareTitleAudio(*this, job, titleIndex, info, false);
    if (audio.result)
        return audio.result;

    bool subtitles = false;
    if (title.Subtitle_File[0][0]) {
        std::FILE* s = std::fopen(title.Subtitle_File[0], "rb");
        if (s)
            std::fclose(s);
        PgStreamStep step = ThePgStreamStep();
        if (!s || !step) {
            PostStatus(1761);
        } else if (step(*this, job, titleIndex, std::min<int>(info.PictureWidth, 1920),
                        std::min<int>(info.PictureHeight, 1080), kTitleStartPts, info.FrameRate) == 0) {
            subtitles = true;
        } else {
            return Fail(1940, 99);
        }
    } else {
        PostStatus(1761);
    }
    IntermediatePacketReader audioReader, subReader;
    if (audio.present && !audioReader.Open(AudioIntermediatePath(folder)))
        return Fail(3917, 99);
    if (subtitles && subReader.Open(SubtitleIntermediatePath(folder))) {
        int n = info.StreamCount;
        if (n < kMaxStreams) {
            info.StreamType[n] = 0x90;
            info.SourcePid[n] = PID_PG;
            info.ElementaryPid[n] = PID_PG;
            info.EsInfoLength[n] = 0;
            info.StreamCount = std::uint16_t(n + 1);
        }
    } else {
        subtitles = false;
    }

    PacketOutput clip;
    if (!clip.Open(ClipStreamPath(folder, titleIndex)))
        return Fail(1940, 99);
    PostStatus(1016);
    info.PcrPid = PID_PCR;
    PacketSchedule schedule(clip);
    schedule.WriteHead(CLIP_START_TICKS, info);
    schedule.SetVideoBuffer(codec_ == VideoCodec::Avc ? AvcBufferBytes(info.VideoLevel) : 3700000, kLeadTicks);
    schedule.AttachAudio(audio.present ? &audioReader : nullptr);
    schedule.AttachSubtitles(subtitles ? &subReader : nullptr);
    if (!source->Open(title.Video_File, info))
        return Fail(1905, 99);

    VideoPicture pic;
    std::int64_t reorder = -1;
    std::int64_t origin = 0;
    std::uint32_t firstPts = 0xFFFFFFFFu, lastEnd = 0;
    std::int64_t lastDts = -1;
    std::uint64_t pictures = 0;
    int lastPercent = -1;
    int r = 0;
    while ((r = source->Next(pic)) == 1) {
        if (Aborted())
            return 100;
        if (reorder < 0) {
            reorder = source->ReorderFields();
            origin = std::int64_t(kTitleStartPts) - period.FieldTicks(reorder);
        }
        std::int64_t pts64 = origin + period.FieldTicks(pic.displayField + reorder);
        std::int64_t dts64 = origin + period.FieldTicks(pic.decodeField);
        dts64 = std::max(dts64, lastDts + 1);
        if (dts64 > pts64)
            dts64 = pts64; // a later group reorders deeper than the first: never decode after display
        lastDts = dts64;
        auto pts = std::uint32_t(pts64), dts = std::uint32_t(dts64);
        bits::BitWriter header(32);
        PesHeader(header, codec_, pic.data.size(), pts, dts);
        std::size_t headerBytes = header.Size();
        std::uint32_t spn = schedule.SendVideo(header.Data(), pic.data, std::uint64_t(dts64), PID_VIDEO);
        if (pic.intra)
            ep->AddEntry(pts, spn, ClassifyIEndOffset(std::uint32_t(pic.data.size() + headerBytes)));
        firstPts = std::min(firstPts, pts);
        lastEnd = std::max(lastEnd, std::uint32_t(origin + period.FieldTicks(pic.displayField + reorder + pic.fields)));
        ++pictures;
        int percent = source->FileSize() ? int(source->Consumed() * 100 / source->FileSize()) : 0;
        if (percent != lastPercent)
            PostProgress(lastPercent = percent);
        if (clip.Failed())
            break;
    }
    if (r < 0 || source->ReadFailed())
        return codec_ == VideoCodec::Avc && pictures == 0 ? Fail(1928, 1) : Fail(1974, 99);
    if (pictures == 0)
        return codec_ == VideoCodec::Avc ? Fail(1928, 1) : Fail(1974, 99);
    if (source->DroppedCutShortPicture())
        Log(CutShortWarning("video picture", lastEnd > kTitleStartPts ? lastEnd - kTitleStartPts : 0).c_str());
    PostProgress(100);
    schedule.FinishAudio();
    schedule.PadToUnit();
    audioReader.Close();
    subReader.Close();
    if (!clip.Close())
        return Fail(1940, 99);
    std::remove(AudioIntermediatePath(folder).c_str());
    std::remove(SubtitleIntermediatePath(folder).c_str());
    if (codec_ != VideoCodec::Vc1) {
        std::remove(JoinPath(folder, "VID.ES").c_str());
        std::remove(JoinPath(folder, "AUD.ES").c_str());
    }

    ep->BuildCoarseTable();
    auto record = std::make_unique<ClipInfoRecord>();
    FillClipInfoRecord(*record, info, title, schedule.PacketCount(), firstPts, std::max(lastEnd, audio.endPts), 1);
    if (WriteClipInformationFiles(*this, folder, titleIndex, *record, *ep) != 0)
        return Fail(1940, 99);
    std::uint8_t kind = codec_ == VideoCodec::Vc1 ? kEpKindVc1 : codec_ == VideoCodec::Mpeg2 ? kEpKindMpeg2 : kEpKindAvc;
    if (!WriteEntryPointFile(EntryPointFilePath(folder, titleIndex), kind, ep->EntryPts.data(), ep->EntryCount))
        return Fail(1940, 99);
    return 0;
}

} // namespace oltaric
