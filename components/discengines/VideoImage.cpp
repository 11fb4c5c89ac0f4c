// Imaging DVD-Video folders.
#include "VideoImage.h"

#include "DiscMedia.h"
#include "EngineText.h"
#include "ToolProcess.h"

#include "system/KnownFolders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <filesystem>
#include <vector>

namespace discengines {

std::string IsoVolumeId(const std::string& name) {
    std::string id;
    for (std::size_t i = 0; i < name.size() && id.size() < 32; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            id += char(c);
            continue;
        }
        id += '_';
        // One "_" for a whole UTF-8 sequence.
        while (c >= 0xC0 && i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80)
            ++i;
    }
    return id.empty() ? "DVD_VIDEO" : id;
}

namespace {

// Where genisoimage's messages go while it runs: a new file in the per-user runtime folder (a
// memory file system in a desktop session) when there is one, so that removing it afterwards
// frees no disk blocks while the image is still being written out; else beside the image.
std::string ImageLogPath(const std::string& iso) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        std::string path = std::string(runtime) + "/discengine-image-XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
    }
    return iso + ".log";
}

} // namespace

JobOutcome MakeVideoImage(const std::string& folder, const std::string& volume, const std::string& iso, JobControl& job,
                          const std::function<void(float)>& onProgress) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(fs::path(folder) / "VIDEO_TS", ec))
        return JobOutcome::Fail(text::NotVideoFolder(folder));
    const std::string tool = FindProgram("genisoimage");
    if (tool.empty())
        return JobOutcome::Fail(text::ToolFailed("genisoimage", "no está instalado"));
    std::vector<std::string> args = {"-input-charset", "utf-8", "-dvd-video", "-udf", "-V", IsoVolumeId(volume)};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "VIDEO_TS" && name != "AUDIO_TS") {
            args.push_back("-m");
            args.push_back(name);
        }
    }
    const std::string log = ImageLogPath(iso);
    args.insert(args.end(), {"-log-file", log, "-o", iso, folder});
    JobOutcome made = RunTool(tool, args, log, job, onProgress);
    fs::remove(log, ec);
    return made;
}

JobOutcome BurnVideoFolder(const std::string& folder, const std::string& volume, const Burner& drive, JobControl& job) {
    const std::string dir = sys::TempFolder() + "discengine-XXXXXX";
    std::string scratch = dir;
    if (!::mkdtemp(scratch.data()))
        return JobOutcome::Fail(text::CannotWrite(dir, text::SystemReason(errno)));
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code e;
            std::filesystem::remove_all(dir, e);
        }
    } cleanup{scratch};
    const std::string iso = scratch + "/disc.iso";
    job.SetStatus(text::Imaging());
    JobPart imaging(job, 0, 0.5f);
    JobOutcome made = MakeVideoImage(folder, volume, iso, job, [&](float done) { imaging.SetProgress(done, done); });
    if (made.failed)
        return made;
    JobPart writing(job, 0.5f, 1);
    return WriteDataImage(iso, drive, writing);
}

} // namespace discengines
