// CAudioClipBuilder: options, the audio step, the clip from AUD.MPG and its clip information.
#include "AudioClipBuilder.h"

#include "AudioPacketizer.h"
#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "ClipRecordFill.h"
#include "IntermediatePacketReader.h"
#include "PacketOutput.h"
#include "PacketSchedule.h"
#include "SourcePacket.h"
#include "TitleAudio.h"

#include <array>
#include <cstdio>

namespace oltaric {
namespace {
constexpr std::uint32_t kPcmEntrySpacing = 45000; // one entry point per half second of LPCM

} // namespace

int CAudioClipBuilder::Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info) {
    const AuthoringTitle& title = job.Title[titleIndex];
    const std::string folder = job.BDFolder;
    PostStatus(1012);
    EntryPointBuffers* ep = FreshEntryPoints(m_pEntryPoints, ownEntryPoints_);
    std::remove(AudioIntermediatePath(folder).c_str());

    if (!info.TvSystem)
        info.TvSystem = title.Option_TV_System;
    if (!info.VideoFormat)
        info.VideoFormat = title.Option_Video_Format;
    if (!info.FrameRate)
        info.FrameRate = title.Option_Video_Frame_Rate;
    if (!info.AspectRatio)
        info.AspectRatio = title.Option_Video_Aspect_Ratio;
    if (!info.TvSystem) {
        PostStatus(1946);
        return 99;
    }
    if (!info.VideoFormat) {
        PostStatus(1948);
        return 99;
    }
    if (!info.FrameRate) {
        PostStatus(1950);
        return 0xFFFF;
    }
    if (!info.AspectRatio) {
        PostStatus(1952);
        return 99;
    }
    info.PcrPid = PID_PCR;
    info.StreamCount = 0;

    TitleAudio audio = PrepareTitleAudio(*this, job, titleIndex, info, true);
    if (audio.result)
        return audio.result;

    IntermediatePacketReader reader;
    if (!reader.Open(AudioIntermediatePath(folder))) {
        PostStatus(3917);
        return 99;
    }
    PacketOutput clip;
    if (!clip.Open(ClipStreamPath(folder, titleIndex))) {
        PostStatus(1940);
        return 99;
    }
    PacketSchedule schedule(clip);
    schedule.WriteHead(CLIP_START_TICKS, info);

    // The audio packets are merged one at a time, so that each PES start is seen at the packet
    // number it gets in the clip.
    std::array<std::uint8_t, TS_PACKET_SIZE> packet{};
    std::uint64_t time = 0;
    std::uint32_t firstPts = 0;
    bool havePts = false;
    std::uint32_t lastEntry = 0;
    while (reader.Next(packet, time)) {
        std::size_t at = (packet[3] & 0x20) ? 5u + packet[4] : 4u;
        bool start = (packet[1] & 0x40) && at + 14 <= packet.size() && packet[at] == 0 && packet[at + 1] == 0 &&
                     packet[at + 2] == 1 && (packet[at + 3] == 0xFD || packet[at + 3] == 0xBD);
        std::uint32_t spn = schedule.SendTimed(packet, time);
        if (start) {
            std::span<const std::uint8_t, 5> stamp(packet.data() + at + 9, 5);
            std::uint32_t pts = ReadPesTimeStamp(stamp);
            bool coded = packet[at + 3] == 0xFD;
            if (!havePts || coded || pts - lastEntry >= kPcmEntrySpacing) {
                ep->AddEntry(pts, spn, 0);
                lastEntry = pts;
            }
            if (!havePts)
                firstPts = pts;
            havePts = true;
        }
    }
    schedule.PadToUnit();
    reader.Close();
    if (!clip.Close()) {
        PostStatus(1940);
        return 99;
    }
    std::remove(AudioIntermediatePath(folder).c_str());

    ep->BuildCoarseTable();
    auto record = std::make_unique<ClipInfoRecord>();
    FillClipInfoRecord(*record, info, title, schedule.PacketCount(), firstPts, audio.endPts, 3);
    if (WriteClipInformationFiles(*this, folder, titleIndex, *record, *ep) != 0) {
        PostStatus(1940);
        return 99;
    }
    return 0;
}

} // namespace oltaric
