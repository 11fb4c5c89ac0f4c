// CTextSTBuilder: SRT in, the TextST clip, its fonts and clip information out.
#include "TextStBuilder.h"

#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "ClipRecordFill.h"
#include "GraphicsPes.h"
#include "PacketOutput.h"
#include "PacketSchedule.h"
#include "SourcePacket.h"
#include "SrtReader.h"
#include "StatusCodes.h"
#include "TextStSegments.h"
#include "TitleAudio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace oltaric {
namespace {

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, std::size_t(in.gcount()));
        if (text.size() > kMaxSrtBytes)
            return false;
    }
    return !in.bad();
}

std::string ClipInfoPath(const std::string& folder, bool backup, int t) {
    char name[48];
    std::snprintf(name, sizeof name, "BDMV/%sCLIPINF/%05d.clpi", backup ? "BACKUP/" : "", t);
    return JoinPath(folder, name);
}

} // namespace

std::string FontFilePath(const std::string& folder, int index) {
    char name[40];
    std::snprintf(name, sizeof name, "BDMV/AUXDATA/%05d.otf", index);
    return JoinPath(folder, name);
}

int CTextSTBuilder::FailWrite(const std::string& path) const {
    std::string text = std::string("Process fails: cannot write ") + path + " (" + std::strerror(errno) + ")";
    PostStatus(kProcessFails, text.c_str());
    return 99;
}

int CTextSTBuilder::CopyFont(const std::string& from, const std::string& to) const {
    std::string bytes;
    if (!ReadWhole(from, bytes)) {
        std::string text = std::string("Process fails: cannot read font ") + from;
        PostStatus(kProcessFails, text.c_str());
        return 99;
    }
    const std::string part = to + ".part";
    PacketOutput out;
    if (!out.Open(part))
        return FailWrite(to);
    out.Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!out.Close() || std::rename(part.c_str(), to.c_str()) != 0) {
        int e = errno;
        std::remove(part.c_str());
        errno = e;
        return FailWrite(to);
    }
    return 0;
}

void CTextSTBuilder::RemoveOutputs(const std::string& folder, int t, int fonts) const {
    std::remove(ClipStreamPath(folder, t).c_str());
    std::remove(ClipInfoPath(folder, false, t).c_str());
    std::remove(ClipInfoPath(folder, true, t).c_str());
    for (int i = 0; i < fonts; ++i) {
        std::remove(FontFilePath(folder, i).c_str());
        std::remove((FontFilePath(folder, i) + ".part").c_str());
    }
}

int CTextSTBuilder::Build(int titleIndex, const AuthoringJob& job, ClipProgramInfo& info) {
    int fonts = 0;
    int r = Run(titleIndex, job, info, fonts);
    if (r != 0)
        RemoveOutputs(job.BDFolder, titleIndex, fonts);
    return r;
}

int CTextSTBuilder::Run(int t, const AuthoringJob& job, ClipProgramInfo& info, int& fontsWritten) {
    const AuthoringTitle& title = job.Title[t];
    const std::string folder = job.BDFolder;
    PostStatus(1750);

    const std::string srt(title.Subtitle_File[0], strnlen(title.Subtitle_File[0], kPathSize));
    std::string text;
    if (srt.empty() || !ReadWhole(srt, text)) {
        std::string line = std::string(StatusText(4907)) + ": " + srt;
        PostStatus(4907, line.c_str());
        return 99;
    }
    std::vector<SrtCue> cues;
    int badLine = 0;
    if (ParseSrt(text, cues, badLine) != 0) {
        std::string line = std::string(StatusText(4929)) + ": " + srt + ", line " + std::to_string(badLine);
        PostStatus(4929, line.c_str());
        return 99;
    }
    std::vector<std::vector<std::uint8_t>> dialogs;
    for (const SrtCue& c : cues) {
        auto segment = DialogPresentationSegment(kTitleStartPts + std::uint64_t(c.startMs) * 90,
                                                 kTitleStartPts + std::uint64_t(c.endMs) * 90, c.runs);
        if (segment.empty() || kTitleStartPts + std::uint64_t(c.endMs) * 90 > 0xFFFFFFFFull) {
            std::string line = std::string(StatusText(4929)) + ": " + srt;
            PostStatus(4929, line.c_str());
            return 99;
        }
        dialogs.push_back(std::move(segment));
    }
    const int fonts = std::min<int>(title.Font_File_Count, kMaxTextStFonts);
    for (int i = 0; i < fonts; ++i) {
        const std::string font(title.szFontFile[i], strnlen(title.szFontFile[i], kPathSize));
        std::FILE* f = std::fopen(font.c_str(), "rb");
        if (!f) {
            std::string line = std::string("Process fails: cannot read font ") + font + " (" + std::strerror(errno) + ")";
            PostStatus(kProcessFails, line.c_str());
            return 99;
        }
        std::fclose(f);
    }

    info.StreamCount = 1;
    info.StreamType[0] = 0x92;
    info.SourcePid[0] = PID_TEXTST;
    info.ElementaryPid[0] = PID_TEXTST;
    info.EsInfoLength[0] = 0;
    info.PcrPid = PID_PCR;

    const std::string clipPath = ClipStreamPath(folder, t);
    PacketOutput clip;
    if (!clip.Open(clipPath))
        return FailWrite(clipPath);
    PacketSchedule schedule(clip);
    schedule.WriteHead(CLIP_START_TICKS, info);
    std::uint8_t counter = 0;
    std::vector<TsPacket> packets;
    CutPes(PrivateStream2Packet(DialogStyleSegment(std::uint16_t(std::min<std::size_t>(cues.size(), 0xFFFF)))),
           PID_TEXTST, counter, packets);
    std::uint32_t lastEnd = kTitleStartPts;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        lastEnd = kTitleStartPts + cues[i].endMs * 90;
        CutPes(PrivateStream2Packet(dialogs[i]), PID_TEXTST, counter, packets);
    }
    for (const TsPacket& p : packets)
        schedule.SendTimed(p, schedule.Now());
    schedule.PadToUnit();
    if (!clip.Close())
        return FailWrite(clipPath);
    if (Aborted())
        return 100;

    for (int i = 0; i < fonts; ++i) {
        fontsWritten = i + 1;
        if (int r = CopyFont(std::string(title.szFontFile[i], strnlen(title.szFontFile[i], kPathSize)),
                             FontFilePath(folder, i)))
            return r;
    }

    auto record = std::make_unique<ClipInfoRecord>();
    std::memset(record.get(), 0, sizeof(ClipInfoRecord));
    // the clip information of a text-subtitle clip keeps its times at 45 kHz as they are given
    FillClipInfoRecord(*record, info, title, schedule.PacketCount(), kTitleStartPts / 2, lastEnd / 2, 7);
    record->TsRecordingRate = 6000000;
    record->ApplicationType = 6;
    record->EpStreamType = 7;
    record->FontCount = std::uint8_t(fonts);
    EntryPointBuffers none{};
    if (WriteClipInformationFiles(*this, folder, t, *record, none) != 0)
        return FailWrite(ClipInfoPath(folder, false, t));
    return 0;
}

} // namespace oltaric
