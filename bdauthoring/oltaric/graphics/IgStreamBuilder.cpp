// CIGStreamBuilder: pictures, palette, segments and the IG-only clip.
#include "IgStreamBuilder.h"

#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "ClipRecordFill.h"
#include "FramePeriod.h"
#include "GraphicsSegments.h"
#include "IgComposition.h"
#include "IgPalette.h"
#include "PacketOutput.h"
#include "PacketSchedule.h"
#include "PictureReader.h"
#include "RunLengthCoder.h"
#include "SourcePacket.h"
#include "StatusCodes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace oltaric {
namespace {

constexpr int kPlaneWidth = 1920;
constexpr int kPlaneHeight = 1080;
constexpr std::uint64_t kSlotTicks = 846;

std::string Text(const char* field) { return std::string(field, strnlen(field, kPathSize)); }

// Refuses with 3957 (and the reason) a picture that leaves the plane where a button puts it.
bool PlacedInPlane(const CWorker& w, const AuthoringTitle& title, int image, const RgbPicture& pic,
                   const std::string& path) {
    auto refuse = [&](const std::string& why) {
        std::string line = std::string(StatusText(3957)) + ": " + path + ": " + why;
        w.PostStatus(3957, line.c_str());
        return false;
    };
    if (pic.width > kPlaneWidth || pic.height > kPlaneHeight)
        return refuse(std::to_string(pic.width) + " x " + std::to_string(pic.height) +
                      " pixels is larger than the 1920 x 1080 graphics plane");
    for (int b = 0; b < std::min<int>(title.Button_Count, kMaxButtons); ++b) {
        const AuthoringButton& k = title.Button[b];
        const std::uint16_t ranges[3][2] = {{k.Normal_Button_Image_ID_First, k.Normal_Button_Image_ID_Last},
                                            {k.Selected_Button_Image_ID_First, k.Selected_Button_Image_ID_Last},
                                            {k.Activated_Button_Image_ID_First, k.Activated_Button_Image_ID_Last}};
        for (const auto& r : ranges) {
            if (r[0] == 255)
                continue;
            const int last = r[1] == 255 ? r[0] : r[1];
            if (image < r[0] || image > last)
                continue;
            if (k.Position_Horizontal + pic.width > kPlaneWidth || k.Position_Vertical + pic.height > kPlaneHeight)
                return refuse("button " + std::to_string(k.Button_ID) + " at (" +
                              std::to_string(k.Position_Horizontal) + ", " + std::to_string(k.Position_Vertical) +
                              ") puts it past the edge of the 1920 x 1080 graphics plane");
        }
    }
    return true;
}

} // namespace

int CIGStreamBuilder::FailWrite(const std::string& path) const {
    std::string text = std::string("Process fails: cannot write ") + path + " (" + std::strerror(errno) + ")";
    PostStatus(kProcessFails, text.c_str());
    return 99;
}

std::int64_t CIGStreamBuilder::BuildSegments(int t, const AuthoringJob& job, std::uint32_t startPts,
                                             int frameRateCode, int streamModel, std::uint64_t arrivalStart,
                                             IgDisplaySet& out) {
    const AuthoringTitle& title = job.Title[t];
    out = IgDisplaySet{};
    PostStatus(3501);
    const std::uint32_t period = FramePeriod::FromRateCode(frameRateCode).FrameTicks();
    const int uiModel = UserInterfaceModel(Text(title.Video_File));

    PostStatus(3511);
    std::vector<std::string> commandLines;
    const std::vector<std::uint8_t> ics0 =
        InteractiveComposition(title, frameRateCode, streamModel, uiModel, 0, &commandLines);
    for (const std::string& line : commandLines)
        Log(line.c_str());
    if (ics0.size() > kMaxSegmentData) {
        PostStatus(3953);
        return -1;
    }
    PostStatus(3513);

    // The pictures, read once.
    PostStatus(3537);
    const int count = std::min<int>(title.Button_Image_Count, kMaxButtonImages);
    std::vector<RgbPicture> pictures(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (Aborted())
            return -1;
        const std::string path = Text(title.Button_Image[i].Button_Image);
        if (PictureKindOfFile(path) == PictureKind::Jpeg)
            PostStatus(3203);
        if (int code = PictureReader::Read(path, pictures[std::size_t(i)])) {
            std::string line = std::string(StatusText(code)) + ": " + path;
            PostStatus(code, line.c_str());
            PostStatus(3957);
            return -1;
        }
        if (!PlacedInPlane(*this, title, i, pictures[std::size_t(i)], path))
            return -1;
        PostProgress(std::int32_t(i * 100 / count % 100));
    }
    PagePalette palette;
    if (!BuildPagePalette(pictures, palette)) {
        PostStatus(3955);
        return -1;
    }
    PostStatus(3521);
    const std::vector<std::uint8_t> pds = PaletteDefinition(0, 0, palette.entries);
    PostStatus(3523);

    PostStatus(3531);
    std::vector<std::vector<std::vector<std::uint8_t>>> objects; // per picture, its fragments
    std::uint64_t decodeTicks = 0;
    for (int i = 0; i < count; ++i) {
        if (Aborted())
            return -1;
        const RgbPicture& pic = pictures[std::size_t(i)];
        std::vector<std::uint8_t> code;
        RunLengthEncode(palette.indices[std::size_t(i)], pic.width, pic.height, code);
        objects.push_back(ObjectDefinitions(std::uint16_t(i), 0, pic.width, pic.height, code));
        decodeTicks += ObjectDecodeTicks(pic.width, pic.height);
    }
    PostStatus(3533);

    // Timing: S moves later by frame periods until the set can arrive before its decoding time.
    std::size_t pieces = 0;
    auto assemble = [&](std::uint32_t s) {
        out.packets.clear();
        out.startPts = s;
        out.dts = std::uint32_t(s - std::max<std::uint64_t>(5ull * period, decodeTicks));
        std::uint8_t counter = 0;
        const std::uint32_t timeOut = std::uint32_t(s + std::uint64_t(std::max(0.0, title.fIG_Duration[0]) * 90000.0));
        const std::vector<std::uint8_t> ics =
            InteractiveComposition(title, frameRateCode, streamModel, uiModel, timeOut, nullptr);
        CutPes(SegmentPes(kPrivateStream1, kInteractiveCompositionSegment, ics, s, out.dts), PID_IG, counter,
               out.packets);
        CutPes(SegmentPes(kPrivateStream1, kPaletteSegment, pds, out.dts, std::nullopt), PID_IG, counter,
               out.packets);
        std::uint32_t dts = out.dts, pts = out.dts;
        for (int i = 0; i < count; ++i) {
            const RgbPicture& pic = pictures[std::size_t(i)];
            pts = dts + ObjectDecodeTicks(pic.width, pic.height);
            for (const auto& fragment : objects[std::size_t(i)])
                CutPes(SegmentPes(kPrivateStream1, kObjectSegment, fragment, pts, dts), PID_IG, counter,
                       out.packets);
            dts = pts;
        }
        out.endPts = count ? pts : 0;
        CutPes(SegmentPes(kPrivateStream1, kEndOfDisplaySetSegment, {}, out.endPts, std::nullopt), PID_IG, counter,
               out.packets);
        pieces = out.packets.size();
    };
    std::uint32_t s = startPts;
    assemble(s);
    // one slot a packet, and a PCR packet at most every 90 ms on the way
    auto arrivesInTime = [&] {
        const std::uint64_t slots = pieces + pieces / 2000 + 2;
        return arrivalStart + slots * kSlotTicks <= std::uint64_t(out.dts) * 300;
    };
    while (!arrivesInTime()) {
        if (period == 0 || std::uint64_t(s) + period > 0xF0000000ull) {
            PostStatus(3957);
            return -1;
        }
        s += period;
        assemble(s);
    }
    PostStatus(3535);
    return out.endPts;
}

int CIGStreamBuilder::BuildClip(int t, const AuthoringJob& job, std::uint32_t startPts, int streamModel,
                                ClipProgramInfo& info) {
    int r = WriteClip(t, job, startPts, streamModel, info);
    if (r != 0) {
        const std::string folder = job.BDFolder;
        char name[48];
        std::remove(ClipStreamPath(folder, t).c_str());
        std::snprintf(name, sizeof name, "BDMV/CLIPINF/%05d.clpi", t);
        std::remove(JoinPath(folder, name).c_str());
        std::snprintf(name, sizeof name, "BDMV/BACKUP/CLIPINF/%05d.clpi", t);
        std::remove(JoinPath(folder, name).c_str());
    }
    return r;
}

int CIGStreamBuilder::WriteClip(int t, const AuthoringJob& job, std::uint32_t startPts, int streamModel,
                                ClipProgramInfo& info) {
    const AuthoringTitle& title = job.Title[t];
    const std::string folder = job.BDFolder;
    info.StreamCount = 1;
    info.StreamType[0] = 0x91;
    info.SourcePid[0] = PID_IG;
    info.ElementaryPid[0] = PID_IG;
    info.EsInfoLength[0] = 0;
    info.PcrPid = PID_PCR;
    if (!info.TvSystem)
        info.TvSystem = title.Option_TV_System;
    if (!info.VideoFormat)
        info.VideoFormat = title.Option_Video_Format;
    if (!info.FrameRate)
        info.FrameRate = title.Option_Video_Frame_Rate;
    if (!info.AspectRatio)
        info.AspectRatio = title.Option_Video_Aspect_Ratio;
    const int missing[4][2] = {{info.TvSystem, 1946}, {info.VideoFormat, 1948}, {info.FrameRate, 1950},
                               {info.AspectRatio, 1952}};
    for (const auto& m : missing)
        if (!m[0]) {
            PostStatus(m[1]);
            return 99;
        }
    const FramePeriod period = FramePeriod::FromRateCode(info.FrameRate);
    if (!period.Valid()) {
        PostStatus(1950);
        return 99;
    }
    const std::uint32_t s = startPts ? startPts : 85803;
    IgDisplaySet set;
    if (BuildSegments(t, job, s, info.FrameRate, streamModel, CLIP_START_TICKS + 4 * 846, set) < 0)
        return Aborted() ? 100 : -1;

    const std::string clipPath = ClipStreamPath(folder, t);
    PacketOutput clip;
    if (!clip.Open(clipPath))
        return FailWrite(clipPath);
    PacketSchedule schedule(clip);
    schedule.WriteHead(CLIP_START_TICKS, info);
    for (const TsPacket& p : set.packets)
        schedule.SendTimed(p, schedule.Now());
    schedule.PadToUnit();
    if (!clip.Close())
        return FailWrite(clipPath);

    auto record = std::make_unique<ClipInfoRecord>();
    std::memset(record.get(), 0, sizeof(ClipInfoRecord));
    const std::uint32_t end = std::max(set.startPts + period.FrameTicks(), set.endPts);
    FillClipInfoRecord(*record, info, title, schedule.PacketCount(), set.startPts, end, 7);
    record->ApplicationType = 5;
    EntryPointBuffers none{};
    if (WriteClipInformationFiles(*this, folder, t, *record, none) != 0) {
        char name[32];
        std::snprintf(name, sizeof name, "BDMV/CLIPINF/%05d.clpi", t);
        return FailWrite(JoinPath(folder, name));
    }
    return 0;
}

} // namespace oltaric
