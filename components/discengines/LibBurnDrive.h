// The engines' use of libburn: the real drives, and one grabbed drive at a time for the
// emptiness query, erasing and writing (data as one MODE1 track, audio as CD-DA tracks in SAO).
// Emulated "stdio:" drives go through libburn too; the CD image burner does not use this.
#pragma once

#include "DriveCatalog.h"
#include "EngineJob.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace burn { // libburn declares itself in this namespace for C++
struct burn_drive;
struct burn_drive_info;
} // namespace burn

namespace discengines {

// The real drives (device path and "vendor model"); empty when libburn cannot start.
std::vector<Burner> ScanRealDrives();

// One track to write: `size` bytes of `path` from `offset`, followed by `tailPad` zero bytes.
struct TrackPlan {
    std::string path;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t tailPad = 0;
    bool audio = false;
};

class BurnDrive {
public:
    // Grabs the drive named by a device path or "stdio:PATH"; null with the reason when it
    // cannot be grabbed.
    static std::unique_ptr<BurnDrive> Grab(const std::string& id, std::string& reason);
    ~BurnDrive();
    BurnDrive(const BurnDrive&) = delete;
    BurnDrive& operator=(const BurnDrive&) = delete;

    // Whether a medium is in the drive and whether it is blank.
    bool HasMedium();
    bool IsBlank();
    // Blanks a rewritable medium (fast), polled and cancellable.
    JobOutcome Erase(JobControl& job);
    // Writes the tracks as one session, after checking they fit `capacity` (else the medium's
    // free space as libburn reports it).
    JobOutcome Write(const std::vector<TrackPlan>& tracks, std::optional<std::uint64_t> capacity, JobControl& job);

private:
    BurnDrive(std::string id, burn::burn_drive_info* infos);
    std::string id_;
    burn::burn_drive_info* infos_ = nullptr;
    burn::burn_drive* drive_ = nullptr;
};

} // namespace discengines
