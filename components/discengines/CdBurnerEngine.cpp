// The audio CD engine.
#include "CdBurnerEngine.h"

#include "CdTrackPlan.h"
#include "CueImageWriter.h"
#include "EngineText.h"
#include "LibBurnDrive.h"

namespace discengines {
namespace {

constexpr HRESULT kBadFormat = HRESULT_FROM_WIN32(11); // ERROR_BAD_FORMAT

JobOutcome BurnTracks(const std::vector<std::string>& files, const Burner& drive, JobControl& job) {
    job.SetStatus(text::Checking());
    std::vector<CdTrack> tracks;
    if (std::string problem = PlanCdTracks(files, tracks); !problem.empty())
        return JobOutcome::Fail(problem);
    std::uint64_t sectors = 0;
    for (const CdTrack& t : tracks)
        sectors += t.sectors;
    if (drive.kind == DriveKind::Cue) {
        const std::uint64_t room = drive.capacity ? *drive.capacity / kCdSectorBytes : kCdImageSectors;
        if (sectors > room)
            return JobOutcome::Fail(text::TooLong(drive.id, sectors, room));
        return WriteCueImage(EmulatedPath(drive.id), tracks, job);
    }
    if (drive.capacity && sectors * kCdSectorBytes > *drive.capacity)
        return JobOutcome::Fail(text::TooLong(drive.id, sectors, *drive.capacity / kCdSectorBytes));
    std::string reason;
    auto grabbed = BurnDrive::Grab(drive.id, reason);
    if (!grabbed)
        return JobOutcome::Fail(text::CannotOpenDrive(drive.id, reason));
    std::vector<TrackPlan> plans;
    for (const CdTrack& t : tracks)
        plans.push_back({t.path, t.layout.dataOffset, t.layout.dataSize, t.PadBytes(), true});
    return grabbed->Write(plans, drive.capacity, job);
}

} // namespace

STDMETHODIMP CCdBurnerEngine::AddTrack(BSTR wavFile) {
    const std::string path = core::BstrToUtf8(wavFile);
    {
        std::lock_guard<std::mutex> guard(lock_);
        tracks_.push_back(path); // kept even when refused, so Start fails naming it
    }
    std::string reason;
    auto layout = ReadWavLayout(path, reason);
    return layout && IsCdAudio(*layout) ? S_OK : kBadFormat;
}

STDMETHODIMP CCdBurnerEngine::Start(int burner) {
    if (slots_.Job().Running())
        return kEngineBusy;
    Burner drive;
    const bool known = slots_.BurnerAt(burner, drive);
    std::vector<std::string> files;
    {
        std::lock_guard<std::mutex> guard(lock_);
        files = tracks_;
    }
    const bool started = slots_.Job().Start(text::Checking(), [this, files, drive, known, burner](JobControl& job) {
        JobOutcome outcome = known ? BurnTracks(files, drive, job) : JobOutcome::Fail(text::UnknownBurner(burner));
        std::lock_guard<std::mutex> guard(lock_);
        tracks_.clear();
        return outcome;
    });
    return started ? S_OK : kEngineBusy;
}

} // namespace discengines
