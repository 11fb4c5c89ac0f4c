// Writing a CUE/BIN audio CD image.
#include "CueImageWriter.h"

#include "EngineText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace discengines {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode), std::fclose); }

// Removes the temporary files unless they were kept.
struct TempFiles {
    std::vector<std::string> paths;
    bool keep = false;
    ~TempFiles() {
        if (keep)
            return;
        std::error_code ec;
        for (const std::string& p : paths)
            std::filesystem::remove(p, ec);
    }
};

bool Close(File& file) {
    FILE* f = file.release();
    return std::fclose(f) == 0;
}

} // namespace

std::string BinPathFor(const std::string& cuePath) {
    const std::size_t n = cuePath.size();
    if (n >= 4 && (cuePath.compare(n - 4, 4, ".cue") == 0 || cuePath.compare(n - 4, 4, ".CUE") == 0))
        return cuePath.substr(0, n - 4) + ".bin";
    return cuePath + ".bin";
}

JobOutcome WriteCueImage(const std::string& cuePath, const std::vector<CdTrack>& tracks, JobControl& job) {
    const std::string binPath = BinPathFor(cuePath);
    const std::string binTemp = binPath + ".part";
    const std::string cueTemp = cuePath + ".part";
    TempFiles temps{{binTemp, cueTemp}};

    File bin = Open(binTemp, "wb");
    if (!bin)
        return JobOutcome::Fail(text::CannotWrite(binPath, text::SystemReason(errno)));
    std::uint64_t total = 0;
    for (const CdTrack& t : tracks)
        total += t.PaddedBytes();

    std::vector<char> buffer(kCdSectorBytes * 256);
    std::uint64_t written = 0;
    job.SetStatus(text::Writing());
    for (const CdTrack& track : tracks) {
        File wav = Open(track.path, "rb");
        if (!wav || fseeko(wav.get(), off_t(track.layout.dataOffset), SEEK_SET) != 0)
            return JobOutcome::Fail(text::CannotRead(track.path, text::SystemReason(errno)));
        std::uint64_t left = track.layout.dataSize;
        std::uint64_t padding = track.PadBytes();
        std::uint64_t trackDone = 0;
        while (left > 0 || padding > 0) {
            if (job.Cancelled())
                return JobOutcome::Fail(text::Cancelled());
            std::size_t n;
            if (left > 0) {
                n = std::size_t(std::min<std::uint64_t>(left, buffer.size()));
                if (std::fread(buffer.data(), 1, n, wav.get()) != n)
                    return JobOutcome::Fail(text::CannotRead(track.path, "el archivo se ha acortado"));
                left -= n;
            } else {
                n = std::size_t(std::min<std::uint64_t>(padding, buffer.size()));
                std::memset(buffer.data(), 0, n);
                padding -= n;
            }
            if (std::fwrite(buffer.data(), 1, n, bin.get()) != n)
                return JobOutcome::Fail(text::CannotWrite(binPath, text::SystemReason(errno)));
            written += n;
            trackDone += n;
            job.SetProgress(float(double(written) / double(total)),
                            float(double(trackDone) / double(track.PaddedBytes())));
        }
    }
    if (std::fflush(bin.get()) != 0 || fsync(fileno(bin.get())) != 0 || !Close(bin))
        return JobOutcome::Fail(text::CannotWrite(binPath, text::SystemReason(errno)));

    File cue = Open(cueTemp, "wb");
    if (!cue)
        return JobOutcome::Fail(text::CannotWrite(cuePath, text::SystemReason(errno)));
    const std::string binName = std::filesystem::path(binPath).filename().string();
    std::string sheet = "FILE \"" + binName + "\" BINARY\n";
    char line[64];
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\n", i + 1);
        sheet += line;
        sheet += "    INDEX 01 " + CueTime(tracks[i].startLsn) + "\n";
    }
    if (std::fwrite(sheet.data(), 1, sheet.size(), cue.get()) != sheet.size() || std::fflush(cue.get()) != 0 ||
        !Close(cue))
        return JobOutcome::Fail(text::CannotWrite(cuePath, text::SystemReason(errno)));
    if (job.Cancelled())
        return JobOutcome::Fail(text::Cancelled());

    std::error_code ec;
    std::filesystem::rename(binTemp, binPath, ec);
    if (ec)
        return JobOutcome::Fail(text::CannotWrite(binPath, ec.message()));
    std::filesystem::rename(cueTemp, cuePath, ec);
    if (ec) {
        std::filesystem::remove(binPath, ec);
        return JobOutcome::Fail(text::CannotWrite(cuePath, ec.message()));
    }
    temps.keep = true;
    return JobOutcome::Ok();
}

} // namespace discengines
