// CPGStreamBuilder: script, pictures, display sets and SUB.MPG.
#include "PgStreamBuilder.h"

#include "BDFolderTree.h"
#include "IntermediatePacketWriter.h"
#include "PgStreamStep.h"
#include "RunLengthCoder.h"
#include "SourcePacket.h"
#include "StatusCodes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace oltaric {
namespace {

constexpr std::uint64_t kArrivalLead = 12000000; // 27 MHz before the composition's PTS
constexpr int kMargin = 80;

// Time to decode w x h pixels at the graphics decoder's 8,000,000 pixels a second (90 kHz).
std::uint32_t DecodeTicks(int w, int h) {
    return std::uint32_t((std::uint64_t(w) * std::uint64_t(h) * 90000 + 7999999) / 8000000);
}

// The palette segment's entries: the used ids, then ids up to 254 transparent in the last colour.
std::vector<PaletteEntry> PaletteTable(const IndexedPicture& picture) {
    std::vector<PaletteEntry> table = picture.entries;
    PaletteEntry last = table.back();
    for (int id = int(table.size()); id <= 254; ++id)
        table.push_back(PaletteEntry{std::uint8_t(id), last.y, last.cr, last.cb, 0});
    return table;
}

// Packets of one display set: the clock starts at the composition's PTS x 300 - lead and
// advances 846 a packet, never behind the previous packet.
void Emit(std::uint32_t compositionPts, const std::vector<TsPacket>& packets, std::uint64_t& last,
          std::vector<TimedPacket>& out) {
    std::uint64_t clock = std::uint64_t(compositionPts) * 300 - kArrivalLead;
    if (last && clock < last + 846)
        clock = last + 846;
    for (const TsPacket& p : packets) {
        out.push_back(TimedPacket{clock, p});
        last = clock;
        clock += 846;
    }
}

void Segment(std::uint8_t type, const std::vector<std::uint8_t>& data, std::uint32_t pts,
             std::optional<std::uint32_t> dts, std::uint8_t& counter, std::vector<TsPacket>& packets) {
    CutPes(SegmentPes(kPrivateStream1, type, data, pts, dts), PID_PG, counter, packets);
}

std::string ReadWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    if (!ok)
        return {};
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, std::size_t(in.gcount()));
        if (text.size() > kMaxSubtitleScriptBytes) {
            ok = false;
            return {};
        }
    }
    ok = !in.bad();
    return text;
}

} // namespace

int PlaceSubtitle(int alignment, int frameWidth, int frameHeight, int width, int height, int& x, int& y) {
    if (width <= 0 || height <= 0 || width > frameWidth || height > frameHeight)
        return 4911;
    x = alignment == 0 ? (frameWidth - width) / 2
        : alignment == 1 ? kMargin
        : alignment == 2 ? frameWidth - width - kMargin
                         : 0;
    y = frameHeight - height - kMargin;
    x = std::clamp(x, 0, frameWidth - width);
    y = std::clamp(y, 0, frameHeight - height);
    return 0;
}

std::uint32_t SubtitleFramePeriod(int frameRateCode) {
    switch (frameRateCode) {
    case 1: return 3753;
    case 2: return 3750;
    case 3: case 6: return 3600;
    case 4: case 7: return 3003;
    default: return 0;
    }
}

void AppendDisplaySets(const DisplaySetInput& in, const IndexedPicture& picture, std::uint16_t& composition,
                       std::uint8_t& counter, std::uint64_t& lastArrival, std::vector<TimedPacket>& out) {
    const std::uint32_t period = SubtitleFramePeriod(in.frameRateCode);
    const int w = picture.width, h = picture.height;
    const GraphicsWindow window{0, std::uint16_t(in.x), std::uint16_t(in.y), std::uint16_t(w), std::uint16_t(h)};
    const std::uint32_t decode = DecodeTicks(w, h);

    std::vector<TsPacket> packets;
    {
        const std::uint32_t dts = in.start - 5 * period;
        const CompositionObject object{0, 0, std::uint16_t(in.x), std::uint16_t(in.y)};
        Segment(kPresentationCompositionSegment,
                PresentationComposition(in.frameWidth, in.frameHeight, in.frameRateCode, composition++, kEpochStart,
                                        std::span(&object, 1)),
                in.start, dts, counter, packets);
        Segment(kWindowSegment, WindowDefinition(std::span(&window, 1)), dts + decode, dts, counter, packets);
        Segment(kPaletteSegment, PaletteDefinition(0, 0, PaletteTable(picture)), dts, std::nullopt, counter, packets);
        std::vector<std::uint8_t> code;
        code.reserve(std::size_t(w) * std::size_t(h) / 4 + 64);
        RunLengthEncode(picture.indices, w, h, code);
        for (const auto& ods : ObjectDefinitions(0, 0, w, h, code))
            Segment(kObjectSegment, ods, dts + decode, dts, counter, packets);
        Segment(kEndOfDisplaySetSegment, {}, dts + decode, std::nullopt, counter, packets);
        Emit(in.start, packets, lastArrival, out);
    }
    if (in.clear) {
        packets.clear();
        const std::uint32_t dts = in.end - 5 * period;
        Segment(kPresentationCompositionSegment,
                PresentationComposition(in.frameWidth, in.frameHeight, in.frameRateCode, composition++,
                                        kCompositionNormal, {}),
                in.end, dts, counter, packets);
        Segment(kWindowSegment, WindowDefinition(std::span(&window, 1)), dts + decode, dts, counter, packets);
        Segment(kEndOfDisplaySetSegment, {}, dts, std::nullopt, counter, packets);
        Emit(in.end, packets, lastArrival, out);
    }
}

int CPGStreamBuilder::Fail(int code, const std::string& detail) const {
    if (detail.empty()) {
        PostStatus(code);
    } else {
        std::string text = std::string(StatusText(code)) + ": " + detail;
        PostStatus(code, text.c_str());
    }
    return -1;
}

int CPGStreamBuilder::Build(int titleIndex, const AuthoringJob& job, int width, int height, std::uint32_t startTime,
                            int frameRateCode) {
    PostStatus(1760);
    const std::string folder = job.BDFolder;
    const std::string script(job.Title[titleIndex].Subtitle_File[0],
                             strnlen(job.Title[titleIndex].Subtitle_File[0], kPathSize));
    const std::string finalPath = SubtitleIntermediatePath(folder);
    const std::string partPath = finalPath + ".part";
    std::remove(finalPath.c_str());
    int r = Run(job, script, width, height, startTime, frameRateCode, partPath);
    if (r != 0)
        std::remove(partPath.c_str());
    return r;
}

int CPGStreamBuilder::Run(const AuthoringJob& job, const std::string& script, int width, int height,
                          std::uint32_t startTime, int frameRateCode, const std::string& partPath) {
    bool ok = false;
    std::string text = ReadWhole(script, ok);
    if (!ok)
        return Fail(4907, script);
    BitmapSubtitleScript parsed;
    int badLine = 0;
    if (int code = ParseSubtitleScript(text, parsed, badLine))
        return Fail(code, script + ", line " + std::to_string(badLine));
    for (const BitmapSubtitle& s : parsed.subtitles)
        if (std::uint64_t(startTime + s.start) * 300 < kArrivalLead || startTime + std::uint64_t(s.end) > 0xFFFFFFFFull)
            return Fail(4929, script);

    IntermediatePacketWriter writer;
    if (!writer.Open(partPath))
        return Fail(kProcessFails, "cannot write " + partPath + " (" + std::strerror(errno) + ")");
    std::uint16_t composition = 0;
    std::uint8_t counter = 0;
    std::uint64_t lastArrival = 0;
    std::vector<TimedPacket> packets;
    const std::size_t count = parsed.subtitles.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Aborted())
            return -2;
        const BitmapSubtitle& s = parsed.subtitles[i];
        if (PictureKindOfFile(s.picture) == PictureKind::None) {
            std::FILE* f = std::fopen(s.picture.c_str(), "rb");
            if (!f)
                return Fail(4925, s.picture);
            std::fclose(f);
        }
        RgbPicture rgb;
        if (PictureKindOfFile(s.picture) != PictureKind::Bmp || PictureReader::Read(s.picture, rgb) != 0)
            return Fail(3902, s.picture);
        DisplaySetInput in;
        in.frameWidth = width;
        in.frameHeight = height;
        in.frameRateCode = frameRateCode;
        in.start = startTime + s.start;
        in.end = startTime + s.end;
        in.clear = i + 1 == count || parsed.subtitles[i + 1].start != s.end;
        if (PlaceSubtitle(s.alignment, width, height, rgb.width, rgb.height, in.x, in.y) != 0)
            return Fail(4911, s.picture);
        IndexedPicture indexed;
        if (!BuildIndexedPicture(rgb, parsed.whiteOpacity, kMaxSubtitleColours, indexed))
            return Fail(4909, s.picture);
        packets.clear();
        AppendDisplaySets(in, indexed, composition, counter, lastArrival, packets);
        for (const TimedPacket& p : packets)
            writer.Write(p.arrival, p.packet);
        if (writer.Failed())
            break;
        PostProgress(int((i + 1) * 100 / count));
    }
    if (!writer.Close())
        return Fail(kProcessFails, "cannot write " + partPath + " (" + std::strerror(errno) + ")");
    const std::string finalPath = SubtitleIntermediatePath(job.BDFolder);
    if (std::rename(partPath.c_str(), finalPath.c_str()) != 0)
        return Fail(kProcessFails, "cannot write " + finalPath + " (" + std::strerror(errno) + ")");
    PostStatus(1762);
    return 0;
}

int RunPgStreamBuilder(const CWorker& worker, const AuthoringJob& job, int titleIndex, int width, int height,
                       std::uint32_t startPts, int frameRateCode) {
    CPGStreamBuilder b;
    b.m_hNotifyWnd = worker.m_hNotifyWnd;
    b.m_pAbortFlag = worker.m_pAbortFlag;
    b.m_pLog = worker.m_pLog;
    int r = b.Build(titleIndex, job, width, height, startPts, frameRateCode);
    return r == -2 ? 0 : r;
}

} // namespace oltaric
