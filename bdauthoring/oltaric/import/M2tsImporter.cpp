// CM2tsImporter: tables, stream attributes, copy with entry points, padding, clip information.
#include "M2tsImporter.h"

#include "BDFolderTree.h"
#include "ClipInfoFiles.h"
#include "EntryPointFile.h"
#include "FramePeriod.h"
#include "SourcePacket.h"
#include "TsProgramTables.h"
#include "VideoHeaders.h"
#include "AvcSyntax.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace oltaric {

namespace {

constexpr std::int32_t kM2tsInput = 1110;
constexpr std::int32_t kM2tsStarts = 1012;
constexpr std::uint64_t kWrap30 = std::uint64_t(1) << 30;

// The payload of a 192-byte packet (after its adaptation field), or an empty span.
std::span<const std::uint8_t> Payload(const SourcePacket& p) {
    int at = TsPayloadOffset(std::span<const std::uint8_t, 188>(p.data() + 4, 188));
    if (at < 0)
        return {};
    return std::span<const std::uint8_t>(p.data() + 4 + at, std::size_t(188 - at));
}

int Pid(const SourcePacket& p) { return (p[5] & 0x1F) << 8 | p[6]; }
bool UnitStart(const SourcePacket& p) { return p[5] & 0x40; }

// PTS of a PES packet starting at the payload, or -1.
std::int64_t PesPts(std::span<const std::uint8_t> pl) {
    if (pl.size() < 14 || pl[0] != 0 || pl[1] != 0 || pl[2] != 1 || !(pl[7] & 0x80))
        return -1;
    return std::int64_t(ReadPesTimeStamp(std::span<const std::uint8_t, 5>(pl.data() + 9, 5)));
}

std::span<const std::uint8_t> PesData(std::span<const std::uint8_t> pl) {
    if (pl.size() < 9 || pl[0] != 0 || pl[1] != 0 || pl[2] != 1)
        return pl;
    std::size_t h = 9u + pl[8];
    return h <= pl.size() ? pl.subspan(h) : std::span<const std::uint8_t>();
}

std::size_t Find(std::span<const std::uint8_t> b, std::initializer_list<std::uint8_t> v, std::size_t from = 0) {
    for (std::size_t i = from; i + v.size() <= b.size(); ++i)
        if (std::equal(v.begin(), v.end(), b.begin() + std::ptrdiff_t(i)))
            return i;
    return std::string::npos;
}

// Sampling code and presentation type of one audio stream, from the first whole PES packet.
void AudioAttributes(std::uint8_t type, std::span<const std::uint8_t> d, std::uint8_t& sampling, std::uint8_t& presentation) {
    if (type == 0x80 && d.size() >= 4) { // LPCM audio data header
        unsigned assignment = d[2] >> 4, rate = d[2] & 0x0F;
        if (rate == 1 || rate == 4 || rate == 5)
            sampling = std::uint8_t(rate);
        presentation = assignment == 1 ? 1 : assignment <= 3 ? 3 : 6;
        return;
    }
    if (type == 0x81 || type == 0x83 || type == 0x84 || type == 0xA1) {
        std::size_t s = Find(d, {0x0B, 0x77});
        if (s == std::string::npos || s + 7 > d.size())
            return;
        bool eac3 = (d[s + 5] >> 3) > 10;
        unsigned acmod = eac3 ? (d[s + 4] >> 1) & 7 : d[s + 6] >> 5;
        unsigned fscod = d[s + 4] >> 6;
        sampling = fscod == 0 ? 1 : sampling;
        presentation = acmod == 1 ? 1 : acmod == 0 || acmod == 2 ? 3 : 6;
        return;
    }
    if (type == 0x82 || type == 0x85 || type == 0x86 || type == 0xA2) {
        std::size_t s = Find(d, {0x7F, 0xFE, 0x80, 0x01});
        if (s == std::string::npos || s + 11 > d.size())
            return;
        unsigned amode = (d[s + 7] & 0x0F) << 2 | d[s + 8] >> 6;
        unsigned sfreq = (d[s + 8] >> 2) & 0x0F;
        presentation = amode >= 7 ? 6 : 3;
        if (sfreq == 13)
            sampling = 1;
        unsigned lfe = (d[s + 10] >> 1) & 3;
        if (lfe == 1 || lfe == 2)
            presentation = 6;
    }
}

struct EntryDetector {
    std::uint8_t type;
    bool iPicture = false;

    // PTS of an entry point starting in this packet, or -1; `iEnd` when an I-picture ended.
    std::int64_t Detect(std::span<const std::uint8_t> pl, bool unitStart, bool& iEnd) {
        iEnd = false;
        std::int64_t pts = unitStart ? PesPts(pl) : -1;
        std::span<const std::uint8_t> es = unitStart ? PesData(pl) : pl;
        if (type == 0x02) {
            std::int64_t entry = pts >= 0 && Find(es, {0, 0, 1, 0xB3}) != std::string::npos ? pts : -1;
            for (std::size_t i = Find(es, {0, 0, 1, 0x00}); i != std::string::npos; i = Find(es, {0, 0, 1, 0x00}, i + 4)) {
                if (i + 5 >= es.size())
                    break;
                unsigned coding = (es[i + 5] >> 3) & 7;
                if (coding == 1)
                    iPicture = true;
                else if (iPicture) {
                    iEnd = true;
                    iPicture = false;
                }
            }
            return entry;
        }
        if (type == 0x1B) {
            if (pts < 0)
                return -1;
            std::size_t aud = Find(es, {0, 0, 0, 1, 0x09});
            if (aud == std::string::npos)
                aud = Find(es, {0, 0, 1, 0x09});
            if (aud != std::string::npos && iPicture) {
                iEnd = true;
                iPicture = false;
            }
            for (std::size_t i = Find(es, {0, 0, 1}); i != std::string::npos; i = Find(es, {0, 0, 1}, i + 3)) {
                if (i + 3 >= es.size())
                    break;
                unsigned nal = es[i + 3] & 0x1F;
                if (nal == 5 || nal == 7) {
                    iPicture = true;
                    return pts;
                }
            }
            return -1;
        }
        if (pts >= 0 && Find(es, {0, 0, 1, 0x0F}) != std::string::npos) {
            if (iPicture)
                iEnd = true;
            iPicture = true;
            return pts;
        }
        return -1;
    }
};

} // namespace

int CM2tsImporter::Import(int t, const AuthoringJob& job, ClipProgramInfo& info, std::uint32_t& firstPts) {
    PostStatus(kM2tsInput);
    PostStatus(kM2tsStarts);
    const std::string folder = job.BDFolder;
    const AuthoringTitle& title = job.Title[t];
    const std::string input(title.Video_File, strnlen(title.Video_File, kPathSize));
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in) {
        PostStatus(1904);
        return 99;
    }
    auto fail = [&](int code) {
        if (in)
            std::fclose(in);
        in = nullptr;
        PostStatus(code);
        return 99;
    };
    SourcePacket p;
    auto readPacket = [&] { return std::fread(p.data(), 1, p.size(), in) == p.size(); };

    // PAT within the first 100 packets.
    int pat = 1;
    for (int n = 0; n < 100 && readPacket(); ++n) {
        pat = ParsePatPacket(p, info);
        if (pat < 0 || info.LastTablePid == 0)
            break;
    }
    if (pat == -9)
        return fail(1972);
    if (pat == -7)
        return fail(1906);
    if (info.ProgramCount == 0)
        return fail(1922);

    // PMT of the first program, and the video's header from its first PES payload bytes.
    std::rewind(in);
    int pmt = 0, program = -1;
    for (int n = 0; n < 70000 && readPacket() && pmt == 0; ++n) {
        for (int k = 0; k < info.ProgramCount && k < kMaxPrograms; ++k) {
            if (info.ProgramNumber[k] == 0)
                continue; // the network PID, not a program
            pmt = ParsePmtPacket(p, info, std::uint8_t(k));
            if (pmt != 0) {
                program = k;
                break;
            }
        }
    }
    if (pmt == -9)
        return fail(1972);
    if (pmt == -8)
        return fail(1908);
    if (info.StreamCount == 0 || pmt <= 0)
        return fail(1920);
    const int videoPid = info.VideoSourcePid;
    const std::uint8_t videoType = info.VideoStreamType;

    std::rewind(in);
    std::vector<std::uint8_t> videoBytes;
    std::map<int, std::vector<std::uint8_t>> audioFrames; // first whole PES packet of each audio PID
    std::map<int, bool> audioDone;
    bool firstVideoSeen = false;
    std::uint64_t packets = 0, lastAts = 0, span = 0;
    bool haveAts = false;
    while (readPacket()) {
        if (p[4] != 0x47)
            return fail(1985);
        std::uint64_t ats = ReadArrivalTime30(p);
        if (haveAts)
            span += (ats + kWrap30 - lastAts) % kWrap30;
        lastAts = ats;
        haveAts = true;
        ++packets;
        int pid = Pid(p);
        auto pl = Payload(p);
        if (pid == videoPid) {
            if (!firstVideoSeen) {
                firstVideoSeen = true;
                if (!UnitStart(p))
                    return fail(1982);
            }
            if (videoBytes.size() < (1u << 20))
                videoBytes.insert(videoBytes.end(), pl.begin(), pl.end());
        }
        for (int i = 0; i < info.StreamCount; ++i) {
            if (info.SourcePid[i] != pid || !IsAudioStreamType(info.StreamType[i]) || audioDone[pid])
                continue;
            auto& frame = audioFrames[pid];
            if (UnitStart(p)) {
                if (!frame.empty()) {
                    audioDone[pid] = true;
                    break;
                }
                auto d = PesData(pl);
                frame.assign(d.begin(), d.end());
            } else if (!frame.empty() && frame.size() < 65536) {
                frame.insert(frame.end(), pl.begin(), pl.end());
            }
        }
    }
    if (!firstVideoSeen)
        return fail(1964);
    // The video attributes from its sequence header or SPS.
    std::span<const std::uint8_t> vb(videoBytes);
    bool header = false;
    if (videoType == 0x02) {
        std::size_t at = Find(vb, {0, 0, 1, 0xB3});
        if ((header = at != std::string::npos))
            ParseMpeg2SequenceHeader(vb.subspan(at), info);
    } else if (videoType == 0xEA) {
        std::size_t at = Find(vb, {0, 0, 1, 0x0F});
        if ((header = at != std::string::npos))
            ParseVc1SequenceHeader(vb.subspan(at), info);
    } else if (videoType == 0x1B) {
        for (std::size_t at = Find(vb, {0, 0, 1}); at != std::string::npos; at = Find(vb, {0, 0, 1}, at + 3))
            if (at + 3 < vb.size() && (vb[at + 3] & 0x1F) == 7) {
                header = ParseAvcSps(vb.subspan(at), info) == 0;
                break;
            }
    }
    if (!header)
        return fail(1964);
    if (span == 0)
        return fail(1924);
    for (int i = 0; i < info.StreamCount; ++i)
        if (IsAudioStreamType(info.StreamType[i]))
            AudioAttributes(info.StreamType[i], audioFrames[info.SourcePid[i]], info.ProbedSamplingCode[i],
                            info.ProbedPresentationType[i]);

    // Copy with entry points.
    EntryPointBuffers* ep = FreshEntryPoints(m_pEntryPoints, ownEntryPoints_);
    const std::string clipPath = ClipStreamPath(folder, t);
    std::FILE* out = std::fopen(clipPath.c_str(), "wb");
    if (!out)
        return fail(1904);
    std::rewind(in);
    EntryDetector detector{videoType};
    FramePeriod period = FramePeriod::FromRateCode(info.FrameRate);
    std::int64_t firstEntry = -1, endTime = -1;
    std::int64_t iStart = -1;
    std::uint32_t n = 0;
    bool ok = true;
    int lastProgress = -1;
    for (; readPacket(); ++n) {
        if (Pid(p) == videoPid) {
            bool iEnd = false;
            auto pl = Payload(p);
            std::int64_t entry = detector.Detect(pl, UnitStart(p), iEnd);
            if (iEnd && ep->EntryCount > 0 && iStart >= 0) {
                ep->FineIEnd[ep->EntryCount - 1] = ClassifyIEndSpan(n, std::uint32_t(iStart));
                iStart = -1;
            }
            if (entry >= 0) {
                if (firstEntry < 0)
                    firstEntry = entry;
                ep->AddEntry(std::uint32_t(entry), n, 1);
                if (iStart < 0)
                    iStart = n;
            }
            if (UnitStart(p)) {
                std::int64_t pts = PesPts(pl);
                if (pts >= 0)
                    endTime = std::max(endTime, pts + std::int64_t(period.Valid() ? period.FrameTicks() : 3003));
            }
        }
        lastAts = ReadArrivalTime30(p);
        ok = std::fwrite(p.data(), 1, p.size(), out) == p.size() && ok;
        if (Aborted())
            break;
        int progress = int(std::min<std::uint64_t>(99, std::uint64_t(n + 1) * 100 / packets));
        if (progress != lastProgress)
            PostProgress(lastProgress = progress);
    }
    if (!Aborted())
        n = std::uint32_t(packets);
    else
        ++n;
    std::fclose(in);
    in = nullptr;
    // Null packets to a whole number of aligned units, at the stream's own mean spacing.
    std::uint64_t spacing = std::max<std::uint64_t>(1, span / std::max<std::uint64_t>(1, packets - 1));
    std::uint64_t time = lastAts;
    while (n % 32) {
        time += spacing;
        WriteNullPacket(p, time % kWrap30);
        ok = std::fwrite(p.data(), 1, p.size(), out) == p.size() && ok;
        ++n;
    }
    ok = std::fclose(out) == 0 && ok;
    PostProgress(100);
    if (!ok || firstEntry < 0) {
        PostStatus(ok ? 1964 : 1904);
        return 99;
    }
    ep->BuildCoarseTable();

    auto rec = std::make_unique<ClipInfoRecord>();
    rec->SourcePacketCount = n;
    // Bytes of transport packets per second over the arrival times of the whole input.
    rec->TsRecordingRate = std::uint32_t(std::min<double>(4294967295.0, double(packets - 1) * 188.0 * 27000000.0 / double(span)));
    rec->ApplicationType = 1;
    rec->EpStreamType = 1;
    rec->PresentationStartTime = std::uint32_t(firstEntry);
    rec->PresentationEndTime = std::uint32_t(endTime);
    rec->PcrPid = info.PcrPid;
    rec->ProgramMapPid = info.SourcePmtPid[program];
    int audio = 0, pg = 0, ig = 0, text = 0;
    for (int i = 0; i < info.StreamCount && info.StreamType[i] != 0; ++i) {
        std::uint8_t type = info.StreamType[i];
        std::uint16_t pid = info.SourcePid[i];
        if (IsVideoStreamType(type)) {
            ClipStreamSlot& s = rec->StreamSlot[kSlotVideo];
            s = ClipStreamSlot{};
            s.Pid = pid;
            s.CodingType = type;
            s.VideoFormat = info.VideoFormat;
            s.FrameRate = info.FrameRate;
            s.AspectRatio = info.AspectRatio;
            rec->VideoCount = 1;
        } else if (IsAudioStreamType(type) && audio < 32) {
            ClipStreamSlot& s = rec->StreamSlot[kSlotAudio + audio];
            s.Pid = pid;
            s.CodingType = type;
            s.AudioPresentationType = info.ProbedPresentationType[i];
            s.SamplingFrequency = info.ProbedSamplingCode[i];
            s.AudioLanguage = title.Audio_Language_Code[audio];
            ++audio;
        } else if (type == 0x90 && pg < 32) {
            ClipStreamSlot& s = rec->StreamSlot[kSlotPg + pg];
            s.Pid = pid;
            s.CodingType = type;
            s.PgLanguage = title.PG_Language_Code[pg++];
        } else if (type == 0x91 && ig < 32) {
            ClipStreamSlot& s = rec->StreamSlot[kSlotIg + ig];
            s.Pid = pid;
            s.CodingType = type;
            s.IgLanguage = title.IG_Language_Code[ig++];
        } else if (type == 0x92 && text < 32) {
            ClipStreamSlot& s = rec->StreamSlot[kSlotTextSt + text];
            s.Pid = pid;
            s.CodingType = type;
            s.TextCharacterCode = 1;
            s.TextLanguage = title.TextST_Language_Code[text++];
        }
    }
    rec->AudioCount = std::uint8_t(audio);
    rec->PgCount = std::uint8_t(pg);
    rec->IgCount = std::uint8_t(ig);
    rec->TextStCount = std::uint8_t(text);
    rec->StreamTotal = std::uint8_t(rec->VideoCount + audio + pg + ig + text);
    if (WriteClipInformationFiles(*this, folder, t, *rec, *ep) != 0)
        return 99;
    if (!WriteEntryPointFile(EntryPointFilePath(folder, t), kEpKindImported, ep->EntryPts.data(), ep->EntryCount)) {
        PostStatus(1904);
        return 99;
    }
    firstPts = std::uint32_t(firstEntry);
    return 0;
}

} // namespace oltaric
