// CSourceVerifier: header, free space, per-title input descriptions and the problem count.
#include "SourceVerifier.h"

#include "StatusReasons.h"
#include "TitleClassifier.h"
#include "mux/VideoHeaderCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <strings.h>
#include <sys/statvfs.h>
#include <vector>

namespace oltaric {

namespace {

constexpr std::size_t kVideoReadBytes = 12000000;
constexpr std::size_t kAudioReadBytes = 384000;

using Bytes = std::span<const std::uint8_t>;

bool At(Bytes b, std::size_t i, std::initializer_list<std::uint8_t> v) {
    if (i + v.size() > b.size())
        return false;
    for (std::uint8_t x : v)
        if (b[i++] != x)
            return false;
    return true;
}

std::size_t Find(Bytes b, std::initializer_list<std::uint8_t> v, std::size_t from = 0, std::size_t limit = SIZE_MAX) {
    std::size_t end = std::min(b.size(), limit);
    for (std::size_t i = from; i < end; ++i)
        if (At(b, i, v))
            return i;
    return std::string::npos;
}

bool FindTag(Bytes b, const char* tag, std::size_t limit = SIZE_MAX) {
    return Find(b, {std::uint8_t(tag[0]), std::uint8_t(tag[1]), std::uint8_t(tag[2]), std::uint8_t(tag[3])}, 0, limit) !=
           std::string::npos;
}

std::size_t FindTagAt(Bytes b, const char* tag, std::size_t limit) {
    return Find(b, {std::uint8_t(tag[0]), std::uint8_t(tag[1]), std::uint8_t(tag[2]), std::uint8_t(tag[3])}, 0, limit);
}

std::string Format(const char* fmt, long long v) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}
std::string Format(const char* fmt, const std::string& s) {
    std::string out;
    std::size_t at = std::string_view(fmt).find("%s");
    out.append(fmt, at);
    out += s;
    out += fmt + at + 2;
    return out;
}

enum class Coding { None, Vc1, Mpeg2, Avc };

Coding FindCoding(Bytes b) {
    for (std::size_t i = 0; i + 4 <= b.size(); ++i) {
        if (b[i] != 0 || b[i + 1] != 0)
            continue;
        if (At(b, i, {0, 0, 1, 0x0F}))
            return Coding::Vc1;
        if (At(b, i, {0, 0, 1, 0xB3}))
            return Coding::Mpeg2;
        if (At(b, i, {0, 0, 0, 1}) && i + 4 < b.size() && (b[i + 4] & 0x1F) == 7)
            return Coding::Avc;
    }
    return Coding::None;
}

std::uint16_t Le16(Bytes b, std::size_t at) { return at + 2 <= b.size() ? std::uint16_t(b[at] | b[at + 1] << 8) : 0; }
std::uint32_t Le32(Bytes b, std::size_t at) {
    return at + 4 <= b.size() ? std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24) : 0;
}

void ChannelRate(std::string& t, int channels, long long rate) {
    t += Format("\t\t\tChannel -  %d\r\n", channels);
    t += Format("\t\t\tSampling Rate - %lld\r\n", rate);
}

void DtsValues(std::string& t, std::uint8_t first, std::uint8_t second, std::uint8_t third) {
    int code = (first & 0x0F) << 2 | second >> 6;
    int channels = code == 5 || code == 6 ? 3 : code == 7 || code == 8 ? 4 : code == 9 ? 5 : code >= 10 && code <= 12 ? 6
                   : code == 13 ? 7 : code == 14 || code == 15 ? 8 : 1;
    int rateCode = (second >> 2) & 0x0F;
    long long rate = rateCode == 8 ? 44100 : rateCode == 12 ? 24000 : rateCode == 13 ? 48000 : 0;
    if (third & 0x10) {
        if (third < 0x20 || (third >= 0x60 && third <= 0x7F))
            ++channels;
        if ((third >> 5) == 2 || (third >= 0x60 && third <= 0x7F))
            rate = 96000;
    }
    int lfe = (third >> 1) & 3;
    if (lfe == 1 || lfe == 2)
        ++channels;
    ChannelRate(t, channels, rate);
}

const int kAc3Channels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
const long long kAc3Rates[4] = {48000, 44100, 32000, 0};

// The identification rules of an audio input; false when none matches.
bool IdentifyAudio(std::string& t, Bytes b) {
    bool riff = FindTag(b, "RIFF");
    if (riff) {
        std::size_t data = FindTagAt(b, "data", 2044);
        if (data != std::string::npos && At(b, data + 8, {0xFE, 0x7F, 0x01, 0x80, 0x3C, 0xFC}) && data + 19 < b.size()) {
            t += "\t\t\tStream is DTS\r\n";
            DtsValues(t, b[data + 14], b[data + 17], b[data + 19]);
            return true;
        }
        std::size_t fmt = FindTagAt(b, "fmt ", 2044);
        if (fmt != std::string::npos) {
            t += "\t\t\tStream is LPCM in WAV\r\n";
            t += Format("\t\t\tChannel -  %d\r\n", Le16(b, fmt + 10));
            t += Format("\t\t\tSampling Rate - %lld\r\n", Le32(b, fmt + 12));
            t += Format("\t\t\tBit Size -  %d\r\n", Le16(b, fmt + 22));
            return true;
        }
    }
    if (FindTag(b, "FORM")) {
        std::size_t comm = FindTagAt(b, "COMM", 1024);
        if (comm != std::string::npos && comm + 26 <= b.size()) {
            int channels = b[comm + 8] << 8 | b[comm + 9];
            int bits = b[comm + 14] << 8 | b[comm + 15];
            // 80-bit extended: exponent (biased 16383) and a 64-bit mantissa with explicit one.
            int exponent = ((b[comm + 16] & 0x7F) << 8 | b[comm + 17]) - 16383;
            std::uint64_t mantissa = 0;
            for (int k = 0; k < 8; ++k)
                mantissa = mantissa << 8 | b[comm + 18 + k];
            long long rate = exponent >= 0 && exponent < 63 ? (long long)(mantissa >> (63 - exponent)) : 0;
            t += "\t\t\tStream is LPCM in AIFF\r\n";
            t += Format("\t\t\tChannel -  %d\r\n", channels);
            t += Format("\t\t\tSampling Rate - %lld\r\n", rate);
            t += Format("\t\t\tBit Size -  %d\r\n", bits);
            return true;
        }
    }
    std::size_t limit = std::min<std::size_t>(b.size(), 128);
    for (std::size_t i = 0; i + 8 <= b.size() && i < limit; ++i) {
        if (At(b, i, {0x0B, 0x77}) && (b[i + 4] & 0xC0) == 0) {
            if ((b[i + 5] & 0xF8) == 0x40) {
                t += "\t\t\tStream is Dolby Digital (AC-3)\r\n";
                ChannelRate(t, kAc3Channels[b[i + 6] >> 5], kAc3Rates[b[i + 4] >> 6]);
                return true;
            }
            if ((b[i + 5] & 0xF8) == 0x80) {
                t += "\t\t\tStream is Dolby Digital Plus (Enhanced AC-3)\r\n";
                ChannelRate(t, kAc3Channels[(b[i + 4] >> 1) & 7] + (b[i + 4] & 1), kAc3Rates[b[i + 4] >> 6]);
                return true;
            }
        }
    }
    for (std::size_t i = 0; i + 8 <= b.size() && i < limit; ++i) {
        if (At(b, i, {0x77, 0x0B}) && (b[i + 5] & 0xC0) == 0 && b[i + 4] < 0x48) {
            t += "\t\t\tStream is Dolby Digital (AC-3)\r\n";
            ChannelRate(t, kAc3Channels[b[i + 7] >> 5], kAc3Rates[b[i + 5] >> 6]);
            return true;
        }
    }
    for (std::size_t i = 0; i + 4 <= b.size() && i < limit; ++i) {
        if (At(b, i, {0x7F, 0xFE, 0x80, 0x01})) {
            t += "\t\t\tStream is DTS\r\n";
            if (i + 10 < b.size() && b[i + 4] >= 0xFC)
                DtsValues(t, b[i + 7], b[i + 8], b[i + 10]);
            else
                ChannelRate(t, 1, 0);
            return true;
        }
    }
    return false;
}

// After a PES start of stream 0xFD carrying a PTS, the first AC-3 sync and the byte before it.
int PacketizedAc3Kind(Bytes b) {
    for (std::size_t i = Find(b, {0, 0, 1, 0xFD}); i != std::string::npos; i = Find(b, {0, 0, 1, 0xFD}, i + 4)) {
        if (i + 9 >= b.size() || (b[i + 9] & 0xF0) != 0x20)
            continue;
        std::size_t sync = Find(b, {0x0B, 0x77}, i + 4);
        if (sync == std::string::npos || sync == 0)
            return 0;
        return b[sync - 1] & 0x7F;
    }
    return 0;
}

void TransportAudioLines(std::string& t, Bytes b) {
    for (std::size_t i = Find(b, {0, 0, 1, 0xBD}); i != std::string::npos; i = Find(b, {0, 0, 1, 0xBD}, i + 4))
        if (i + 9 < b.size() && (b[i + 9] & 0xF0) == 0x20) {
            t += "\t\t\tAudio stream is coded in LPCM\r\n";
            break;
        }
    int kind = PacketizedAc3Kind(b);
    if (kind == 0x71)
        t += "\t\t\tDolby Digital (AC-3) audio stream for Primary audio\r\n";
    else if (kind == 0x73)
        t += "\t\t\tDolby Digital Plus (DD+) audio stream for Primary audio\r\n";
}

std::vector<std::uint8_t> ReadPrefix(const std::string& path, std::size_t limit, bool& opened) {
    std::vector<std::uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    opened = f != nullptr;
    if (!f)
        return bytes;
    bytes.resize(limit);
    bytes.resize(std::fread(bytes.data(), 1, limit, f));
    std::fclose(f);
    return bytes;
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string Field(const char* s) { return std::string(s, strnlen(s, kPathSize)); }

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// The system's reason why `path` cannot be read as a file.
std::string OpenProblem(const std::string& path) {
    if (IsFolder(path))
        return "it is a folder without BMP or JPEG pictures";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        std::fclose(f);
        return "it is not a plain file";
    }
    return std::strerror(errno);
}

// "Title <t>: <the first [ERROR] line of the title's text>", without the tabs and line end.
std::string FirstErrorLine(const std::string& text, int t) {
    std::size_t at = text.find("[ERROR]");
    if (at == std::string::npos)
        return "Title " + std::to_string(t) + " has a problem";
    std::size_t end = text.find("\r\n", at);
    std::string line = text.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
    while (!line.empty() && (line[0] == ' ' || line[0] == '-'))
        line.erase(0, 1);
    return "Title " + std::to_string(t) + ": " + line;
}

} // namespace

int CSourceVerifier::DescribeVideo(std::string& t, Bytes b, int& kind) {
    kind = 0;
    auto codingLineA = [&](Coding c) {
        t += c == Coding::Mpeg2 ? "\t\t\tVideo stream is coded in MPEG2-2 (MPV)\r\n"
             : c == Coding::Avc ? "\t\t\tVideo stream is coded in MPEG4 (AVC)\r\n"
                                : "\t\t\tVideo stream is coded in SMPTE VC-1\r\n";
    };
    auto noCoding = [&] {
        t += "\t\t\t[ERROR] - Cannot identify video code type\r\n";
        return 1;
    };
    auto headerFound = [&](Coding c) {
        if (c == Coding::Vc1) {
            std::size_t fd = Find(b, {0, 0, 1, 0xFD});
            return fd != std::string::npos && Find(b, {0, 0, 1, 0x0F}, fd + 4) != std::string::npos;
        }
        return Find(b, {0, 0, 1, 0xE0}) != std::string::npos;
    };
    bool ts = !b.empty() && b[0] == 0x47, m2ts = b.size() > 4 && b[4] == 0x47;
    if (ts || m2ts) {
        t += ts ? "\t\t\tInput video is transport stream (TS)\r\n" : "\t\t\tInput video is Source Packetized stream (M2TS)\r\n";
        Coding c = FindCoding(b);
        if (c == Coding::None)
            return noCoding();
        if (ts)
            codingLineA(c);
        else
            t += c == Coding::Mpeg2 ? "\t\t\tMPEG-2 video stream for Primary or Secondary video\r\n"
                 : c == Coding::Avc ? "\t\t\tMPEG-4 AVC video stream for Primary or Secondary video\r\n"
                                    : "\t\t\tSMPTE VC-1 video stream for Primary or Secondary video\r\n";
        if (!headerFound(c)) {
            t += "\t\t\t[ERROR] - Cannot locate video packet header\r\n";
            return 1;
        }
        t += ts ? "\t\t\tVideo packet header is found\r\n" : "\t\t\tVideo packet header is located\r\n";
        TransportAudioLines(t, b);
        return 0;
    }
    bool es = At(b, 0, {0, 0, 1, 0x0F}) || At(b, 0, {0, 0, 0, 1});
    for (std::size_t i = 0; i <= 6 && !es; ++i)
        es = At(b, i, {0, 0, 1, 0xB3});
    if (es) {
        t += "\t\t\tInput video is elementary stream (ES)\r\n";
        Coding c = FindCoding(b);
        if (c == Coding::None)
            return noCoding();
        codingLineA(c);
        const VideoCoding coding = c == Coding::Avc ? VideoCoding::Avc : c == Coding::Mpeg2 ? VideoCoding::Mpeg2 : VideoCoding::Vc1;
        if (const char* field = FindBadVideoHeaderField(b, coding)) {
            t += Format("\t\t\t[ERROR] - The video header field %s is out of range\r\n", field);
            return 1;
        }
        return 0;
    }
    if (At(b, 0, {0xFF, 0xD8, 0xFF})) {
        t += "\t\t\tInput stream is Still JPEG picture\r\n";
        kind = 1;
        return 0;
    }
    if (At(b, 0, {'B', 'M'})) {
        kind = 1;
        t += "\t\t\tInput stream is Bitmap picture\r\n";
        t += Format("\t\t\tBitmap width is %d pixels\r\n", Le16(b, 18));
        t += Format("\t\t\tBitmap height is %d pixels\r\n", Le16(b, 22));
        int depth = b.size() > 28 ? b[28] : 0;
        if (depth == 24 || depth == 32) {
            t += depth == 24 ? "\t\t\tBitmap is coded in 24-bits size\r\n" : "\t\t\tBitmap is coded in 32-bits size\r\n";
            return 0;
        }
        t += "\t\t\t[ERROR] - BMP is neither 24-bits nor 32-bits\r\n";
        return 1;
    }
    if (At(b, 0, {0, 0, 1, 0xBA})) {
        t += "\t\t\tInput stream is VOB/MPG\r\n";
        Coding c = FindCoding(b);
        if (c == Coding::None)
            return noCoding();
        if (c == Coding::Mpeg2)
            t += "\t\t\tVideo stream is coded in MPEG2-2 (MPV)\r\n";
        return 0;
    }
    kind = 255;
    return 0;
}

int CSourceVerifier::DescribeAudio(std::string& t, Bytes b) {
    bool ts = !b.empty() && b[0] == 0x47, m2ts = b.size() > 4 && b[4] == 0x47;
    if (ts || m2ts) {
        t += ts ? "\t\t\tAudio is packetized (TS)\r\n" : "\t\t\tAudio is packetized (M2TS)\r\n";
        if (!IdentifyAudio(t, b)) {
            t += "\t\t\t[ERROR] - Cannot identify audio code type\r\n";
            return 1;
        }
        int k = PacketizedAc3Kind(b);
        if (k != 0x71 && k != 0x73) {
            t += "\t\t\t[ERROR] - Cannot locate audio packet header\r\n";
            return 1;
        }
        return 0;
    }
    t += "\t\t\tInput audio is elementary stream (ES)\r\n";
    if (!IdentifyAudio(t, b)) {
        t += "\t\t\t[ERROR] - Cannot identify audio code type\r\n";
        return 1;
    }
    return 0;
}

int CSourceVerifier::CountPictureFiles(const std::string& folder) { return oltaric::CountPictureFiles(folder); }

int CSourceVerifier::MenuKind(const std::string& name) {
    static const char* const kAlwaysOn[] = {"Always_On_Menu", "AlwaysOn_Menu",  "Always_OnMenu",
                                            "AlwaysOnMenu",   "Always On Menu", "Always_On Menu",
                                            "Always On_Menu", "AlwaysOn Menu",  "Always OnMenu"};
    static const char* const kPopup[] = {"Popup_Menu", "Popup Menu", "PopupMenu"};
    for (const char* n : kAlwaysOn)
        if (!strcasecmp(name.c_str(), n))
            return 86;
    for (const char* n : kPopup)
        if (!strcasecmp(name.c_str(), n))
            return 87;
    return 0;
}

std::uint64_t CSourceVerifier::FreeSpace(const std::string& folder) const {
    if (m_FreeSpaceOverride)
        return *m_FreeSpaceOverride;
    struct statvfs s {};
    if (statvfs(folder.c_str(), &s) != 0)
        return 0;
    return std::uint64_t(s.f_bavail) * s.f_frsize;
}

int CSourceVerifier::Verify(const AuthoringJob& job) {
    std::time_t now = m_TimeOverride ? std::time_t(*m_TimeOverride) : std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char header[256];
    std::snprintf(header, sizeof header,
                  "***\tBlu-ray Authoring Verification Log\t***\r\n*\t\t%02d - %02d - %d -- %02d:%02d:%02d\t  *\r\n"
                  "***************************************************\r\n\r\n",
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    Log("***************************************************\r\n");
    Log(header);
    const std::string folder = Field(job.BDFolder);
    std::uint64_t free = FreeSpace(folder);
    std::string line = Format("\r\n\r\n\tTotal free disk space for BD folder %s: - ", folder);
    line += std::to_string(free) + " bytes\r\n\r\n";
    Log(line.c_str());
    Log("\r\n\r\n\tSource files: -\r\n\r\n");
    Log(Format("\tNumber of titles - %d\r\n\r\n", job.Title_Count).c_str());
    m_FirstProblem.clear();
    if (job.Title_Count == 0) {
        PostStatus(1970);
        m_FirstProblem = "the job has no title (Title_Count is 0)";
        return 1;
    }

    int problems = 0;
    std::uint64_t total = 0;
    int titles = std::min<int>(job.Title_Count, kMaxTitles);
    for (int t = 0; t < titles; ++t) {
        const AuthoringTitle& title = job.Title[t];
        std::string text = Format("\t\tTitle %d\r\n", t);
        bool unknownVideo = false, audioOpened = false, usableVideo = false;
        const std::string video = Field(title.Video_File);
        bool opened = false;
        std::vector<std::uint8_t> bytes;
        if (IsRegularFile(video))
            bytes = ReadPrefix(video, kVideoReadBytes, opened);
        if (opened) {
            std::error_code ec;
            std::uint64_t size = std::filesystem::file_size(video, ec);
            total += size;
            text += Format("\t\t\tVideo stream %s\r\n", video);
            text += "\t\t\tFile size - " + std::to_string(size) + " bytes\r\n";
            int kind = 0;
            problems += DescribeVideo(text, bytes, kind);
            if (kind == 255) {
                text += "\t\t\t[WARNING] Video stream or image folder was not found\r\n";
                unknownVideo = true;
            } else {
                usableVideo = true;
            }
        } else if (int n = CountPictureFiles(video); n > 0) {
            text += Format("\t\t\t%d valid image files are found\r\n", n);
            usableVideo = true;
        } else {
            int menu = MenuKind(video);
            if (menu == 86)
                text += "\t\t\tIt is an Always-On Menu\r\n";
            else if (menu == 87)
                text += "\t\t\tIt is a Pop-Up Menu\r\n";
            usableVideo = MenuNameKind(video) > 0;
            // a text-subtitle title names no video file; its SRT file must open
            if (MenuNameKind(video) == kInputTextSubtitle) {
                const std::string srt = Field(title.Subtitle_File[0]);
                bool srtOpened = false;
                if (IsRegularFile(srt))
                    ReadPrefix(srt, 1, srtOpened);
                if (srtOpened) {
                    text += Format("\t\t\tText subtitles %s\r\n", srt);
                } else {
                    text += Format("\t\t\t[ERROR] Cannot open subtitle file %s\r\n", srt);
                    ++problems;
                }
            } else if (!usableVideo && !video.empty()) {
                // A named video that is not there is never replaced by an audio-only title.
                text += "\t\t\t[ERROR] Video stream " + video + " cannot be opened: " + OpenProblem(video) + "\r\n";
                ++problems;
            }
        }
        const std::string audio = Field(title.Audio_File[0]);
        if (IsRegularFile(audio)) {
            bool audioOpen = false;
            auto audioBytes = ReadPrefix(audio, kAudioReadBytes, audioOpen);
            if (audioOpen) {
                text += Format("\r\n\t\t\tAudio stream %s\r\n", audio);
                problems += DescribeAudio(text, audioBytes);
                audioOpened = true;
            }
        }
        if (!audio.empty() && !audioOpened) {
            text += "\r\n\t\t\t[ERROR] Audio stream " + audio + " cannot be opened: " + OpenProblem(audio) + "\r\n";
            ++problems;
        }
        // A title with neither usable video nor audio cannot be built: it is reported here,
        // whether its video file was of no known kind or not there at all.
        if ((unknownVideo || !usableVideo) && !audioOpened) {
            text += Format("\r\n\t\t\t[ERROR] No valid video/audio stream was found in Title %d\r\n", t);
            ++problems;
        }
        Log(text.c_str());
        if (m_FirstProblem.empty() && problems > 0)
            m_FirstProblem = FirstErrorLine(text, t);
    }
    if (total * 2 >= free) {
        Log("\t\t\t[ERROR] - Free disk space is not large enough\r\n");
        if (m_FirstProblem.empty())
            m_FirstProblem = "free disk space for " + folder + " is not large enough";
        ++problems;
    }
    Log(job.Image_Build_Flag == 1 ? "\r\n\t\tImage build is selected\r\n\r\n" : "\r\n\t\tImage build was not selected\r\n\r\n");
    Log("\r\n\r\n\tStatus :\r\n\r\n");
    return problems;
}

int VerifySources(const CWorker& worker, const AuthoringJob& job) {
    auto v = std::make_unique<CSourceVerifier>();
    v->m_hNotifyWnd = worker.m_hNotifyWnd;
    v->m_pAbortFlag = worker.m_pAbortFlag;
    v->m_pLog = worker.m_pLog;
    try {
        int problems = v->Verify(job);
        if (problems > 0 && !v->m_FirstProblem.empty())
            PushStatusReason(1999, v->m_FirstProblem);
        return problems;
    } catch (const std::bad_alloc&) {
        worker.PostStatus(1966);
        return 1;
    }
}

} // namespace oltaric
