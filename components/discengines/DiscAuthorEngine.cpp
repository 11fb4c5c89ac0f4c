// The DVD and Blu-ray engines' jobs.
#include "DiscAuthorEngine.h"

#include "DiscMedia.h"
#include "EngineText.h"
#include "ToolProcess.h"

#include "system/KnownFolders.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace discengines {
namespace {

// Images the DVD-Video folder with genisoimage (VIDEO_TS and AUDIO_TS only: graft points do not
// work with -dvd-video, so every other root entry is left out by name), then writes the image.
JobOutcome BurnVideoFolder(const std::string& folder, const std::string& volume, const Burner& drive, JobControl& job) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(fs::path(folder) / "VIDEO_TS", ec))
        return JobOutcome::Fail(text::NotVideoFolder(folder));
    const std::string tool = FindProgram("genisoimage");
    if (tool.empty())
        return JobOutcome::Fail(text::ToolFailed("genisoimage", "no está instalado"));
    std::vector<std::string> args = {"-input-charset", "utf-8", "-dvd-video", "-udf", "-V", volume.empty() ? "DVD_VIDEO" : volume};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "VIDEO_TS" && name != "AUDIO_TS") {
            args.push_back("-m");
            args.push_back(name);
        }
    }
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
    const std::string log = scratch + "/genisoimage.log";
    args.insert(args.end(), {"-log-file", log, "-o", iso, folder});
    job.SetStatus(text::Imaging());
    JobOutcome made = RunTool(tool, args, log, job, [&](float done) { job.SetProgress(done / 2, done); });
    if (made.failed)
        return made;
    struct ScaledJob : JobControl {
        JobControl& inner;
        explicit ScaledJob(JobControl& j) : inner(j) {}
        void SetProgress(float total, float current) override { inner.SetProgress(0.5f + total / 2, current); }
        void SetStatus(std::string status) override { inner.SetStatus(std::move(status)); }
        bool Cancelled() const override { return inner.Cancelled(); }
    } second(job);
    return WriteDataImage(iso, drive, second);
}

} // namespace

HRESULT DiscAuthorCore::StartJob(std::string status, EngineJob::JobFn job) {
    return slots.Job().Start(std::move(status), std::move(job)) ? S_OK : kEngineBusy;
}

HRESULT DiscAuthorCore::EraseDisc(BSTR drive) {
    const Burner burner = DescribeDrive(core::BstrToUtf8(drive));
    return StartJob(text::Erasing(), [burner](JobControl& job) { return EraseMedium(burner, job); });
}

HRESULT DiscAuthorCore::IsDiscNotEmpty(BSTR drive, VARIANT_BOOL* notEmpty) {
    if (!notEmpty)
        return E_POINTER;
    if (slots.Job().Running())
        return kEngineBusy;
    *notEmpty = discengines::IsDiscNotEmpty(core::BstrToUtf8(drive)) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT DiscAuthorCore::SetVideoSystem(int system) {
    std::lock_guard<std::mutex> guard(lock_);
    videoSystem_ = system;
    return S_OK;
}

HRESULT DiscAuthorCore::SetVolumeName(BSTR name) {
    std::lock_guard<std::mutex> guard(lock_);
    volumeName_ = core::BstrToUtf8(name);
    return S_OK;
}

HRESULT DiscAuthorCore::AddTitle(BSTR file) {
    std::lock_guard<std::mutex> guard(lock_);
    titles_.push_back(core::BstrToUtf8(file));
    return S_OK;
}

HRESULT DiscAuthorCore::ClearTitles() {
    std::lock_guard<std::mutex> guard(lock_);
    titles_.clear();
    return S_OK;
}

HRESULT DiscAuthorCore::Start(BSTR, BSTR, VARIANT_BOOL) {
    return StartJob(text::Writing(), [](JobControl&) { return JobOutcome::Fail(text::NotAvailableYet()); });
}

HRESULT DiscAuthorCore::BurnImage(BSTR isoFile, BSTR drive) {
    const std::string iso = core::BstrToUtf8(isoFile);
    const Burner burner = DescribeDrive(core::BstrToUtf8(drive));
    return StartJob(text::Writing(), [iso, burner](JobControl& job) { return WriteDataImage(iso, burner, job); });
}

HRESULT DiscAuthorCore::BurnFolder(BSTR folder, BSTR drive) {
    const std::string path = core::BstrToUtf8(folder);
    const Burner burner = DescribeDrive(core::BstrToUtf8(drive));
    std::string volume;
    {
        std::lock_guard<std::mutex> guard(lock_);
        volume = volumeName_;
    }
    return StartJob(text::Imaging(),
                    [path, volume, burner](JobControl& job) { return BurnVideoFolder(path, volume, burner, job); });
}

} // namespace discengines
