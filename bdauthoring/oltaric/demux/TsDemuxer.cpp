// CTsDemuxer: PMT-declared PIDs, PES payloads to VID.ES and AUD.ES.
#include "TsDemuxer.h"

#include "KeyScan.h"
#include "TsProgramTables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace oltaric {

std::string VideoEsPath(const std::string& folder) { return folder + "/VID.ES"; }
std::string AudioEsPath(const std::string& folder) { return folder + "/AUD.ES"; }

namespace {

// Writes the payload of one packet: the PES header is removed when the packet starts a PES
// packet of `streamId` (or any of 0xBD/0xFD for audio).
bool WritePayload(const std::array<std::uint8_t, 188>& p, bool audio, std::FILE* out) {
    int at = TsPayloadOffset(std::span<const std::uint8_t, 188>(p));
    if (at < 0)
        return true;
    std::size_t from = std::size_t(at);
    bool start = p[1] & 0x40;
    if (start && from + 9 <= 188 && p[from] == 0 && p[from + 1] == 0 && p[from + 2] == 1) {
        std::uint8_t id = p[from + 3];
        bool pes = audio ? (id == 0xBD || id == 0xFD || (id >= 0xC0 && id <= 0xDF)) : (id >= 0xE0 && id <= 0xEF);
        if (pes) {
            std::size_t header = 9u + p[from + 8];
            if (from + header > 188)
                return true; // a header longer than the packet: nothing of it is stream data
            from += header;
        }
    }
    return std::fwrite(p.data() + from, 1, 188 - from, out) == 188 - from;
}

} // namespace

int CTsDemuxer::Run(const std::string& input, const std::string& folder, std::uint8_t videoType, bool& audioFound) {
    audioFound = false;
    PostStatus(kTsInputStarts);
    std::FILE* in = std::fopen(input.c_str(), "rb");
    if (!in) {
        PostStatus(kTsInputNotOpened);
        return 99;
    }
    TsProgramPids pids = FindProgramPids(input, 188, videoType);
    for (const auto& [pid, type] : pids.unused) {
        char line[160];
        std::snprintf(line, sizeof line, "\t[INFO] Stream PID 0x%04X (%s) is not used\r\n", unsigned(pid),
                      StreamTypeCoding(type, true));
        Log(line);
    }
    std::error_code ec;
    std::uint64_t estimate = std::max<std::uint64_t>(1, std::filesystem::file_size(input, ec) / 188);
    PostStatus(kDemuxInProcess);
    std::FILE* aud = std::fopen(AudioEsPath(folder).c_str(), "wb");
    std::FILE* vid = std::fopen(VideoEsPath(folder).c_str(), "wb");
    auto close = [&] {
        std::fclose(in);
        if (aud)
            std::fclose(aud);
        if (vid)
            std::fclose(vid);
    };
    if (!aud || !vid) {
        close();
        PostStatus(kTsInputNotOpened);
        return 99;
    }
    std::int64_t first = pids.video < 0 ? -1
                         : videoType == 0x1B ? FindFirstAvcKeyPacket(input, pids.video)
                                             : FindFirstMpeg2KeyPacket(input, pids.video);
    if (first < 0) {
        close();
        PostStatus(videoType == 0x1B ? kNoISlice : kNoIFrame);
        return 99;
    }
    std::fseek(in, long(first * 188), SEEK_SET);
    std::array<std::uint8_t, 188> p;
    bool ok = true;
    int lastProgress = -1;
    for (std::uint64_t n = std::uint64_t(first); std::fread(p.data(), 1, p.size(), in) == p.size(); ++n) {
        if (Aborted()) {
            close();
            return 100;
        }
        if (p[0] != 0x47)
            continue;
        int pid = (p[1] & 0x1F) << 8 | p[2];
        if (pid == pids.audio) {
            audioFound = true;
            ok = WritePayload(p, true, aud) && ok;
        } else if (pid == pids.video) {
            ok = WritePayload(p, false, vid) && ok;
        }
        int progress = int(std::min<std::uint64_t>(99, (n + 1) * 100 / estimate));
        if (progress != lastProgress)
            PostProgress(lastProgress = progress);
    }
    PostProgress(100);
    ok = std::fclose(aud) == 0 && ok;
    ok = std::fclose(vid) == 0 && ok;
    aud = vid = nullptr;
    std::fclose(in);
    if (!ok) {
        PostStatus(kTsInputNotOpened);
        return 99;
    }
    return 0;
}

} // namespace oltaric
