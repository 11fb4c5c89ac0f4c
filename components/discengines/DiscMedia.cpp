// Emptiness, erase and data image writing of the disc engines.
#include "DiscMedia.h"

#include "CueImageWriter.h"
#include "EngineText.h"
#include "LibBurnDrive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace discengines {
namespace {

bool IsRegularOrMissing(const std::string& path, struct stat& st, bool& exists) {
    exists = ::stat(path.c_str(), &st) == 0;
    return !exists || S_ISREG(st.st_mode);
}

} // namespace

bool IsDiscNotEmpty(const std::string& drive) {
    if (!IsDriveIdentifier(drive))
        return false;
    struct stat st {};
    bool exists = false;
    switch (KindOfDrive(drive)) {
    case DriveKind::Cue:
        return ::stat(BinPathFor(EmulatedPath(drive)).c_str(), &st) == 0 && st.st_size > 0;
    case DriveKind::Stdio:
        if (IsRegularOrMissing(EmulatedPath(drive), st, exists))
            return exists && st.st_size > 0;
        break;
    case DriveKind::Real:
        break;
    }
    std::string reason;
    auto grabbed = BurnDrive::Grab(drive, reason);
    return grabbed && grabbed->HasMedium() && !grabbed->IsBlank();
}

JobOutcome EraseMedium(const Burner& drive, JobControl& job) {
    job.SetStatus(text::Erasing());
    struct stat st {};
    bool exists = false;
    switch (drive.kind) {
    case DriveKind::Cue: {
        const std::string bin = BinPathFor(EmulatedPath(drive.id));
        for (const std::string& path : {EmulatedPath(drive.id), bin})
            if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                return JobOutcome::Fail(text::EraseFailed(drive.id, text::SystemReason(errno)));
        return JobOutcome::Ok();
    }
    case DriveKind::Stdio: {
        const std::string path = EmulatedPath(drive.id);
        if (IsRegularOrMissing(path, st, exists)) {
            if (exists && ::truncate(path.c_str(), 0) != 0)
                return JobOutcome::Fail(text::EraseFailed(drive.id, text::SystemReason(errno)));
            job.SetProgress(1, 1);
            return JobOutcome::Ok();
        }
        break;
    }
    case DriveKind::Real:
        break;
    }
    std::string reason;
    auto grabbed = BurnDrive::Grab(drive.id, reason);
    if (!grabbed)
        return JobOutcome::Fail(text::CannotOpenDrive(drive.id, reason));
    return grabbed->Erase(job);
}

JobOutcome WriteDataImage(const std::string& iso, const Burner& drive, JobControl& job) {
    if (drive.kind == DriveKind::Cue)
        return JobOutcome::Fail(text::AudioOnlyDrive(drive.id));
    struct stat st {};
    if (::stat(iso.c_str(), &st) != 0)
        return JobOutcome::Fail(text::CannotRead(iso, text::SystemReason(errno)));
    if (!S_ISREG(st.st_mode) || ::access(iso.c_str(), R_OK) != 0)
        return JobOutcome::Fail(text::CannotRead(iso, S_ISREG(st.st_mode) ? text::SystemReason(errno) : "no es un archivo"));
    const std::uint64_t size = std::uint64_t(st.st_size);
    if (drive.capacity && size > *drive.capacity)
        return JobOutcome::Fail(text::TooLarge(drive.id, size, *drive.capacity));
    std::string reason;
    auto grabbed = BurnDrive::Grab(drive.id, reason);
    if (!grabbed)
        return JobOutcome::Fail(text::CannotOpenDrive(drive.id, reason));
    // A data track is whole 2,048-byte blocks.
    const std::uint64_t pad = (2048 - size % 2048) % 2048;
    return grabbed->Write({TrackPlan{iso, 0, size, pad, false}}, drive.capacity, job);
}

} // namespace discengines
