// The ISO image of a DVD-Video folder: genisoimage with -dvd-video and UDF, VIDEO_TS and AUDIO_TS
// only (graft points do not work with -dvd-video, so every other root entry of the folder is left
// out by name with -m).
#pragma once

#include "DriveCatalog.h"
#include "EngineJob.h"

#include <functional>
#include <string>

namespace discengines {

// The ISO volume identifier of a volume name: every character outside printable ASCII becomes
// "_", cut to 32 characters; "DVD_VIDEO" for an empty name.
std::string IsoVolumeId(const std::string& name);

// Writes the image of `folder` to `iso` (created or replaced). `onProgress` gets fractions 0-1.
JobOutcome MakeVideoImage(const std::string& folder, const std::string& volume, const std::string& iso, JobControl& job,
                          const std::function<void(float)>& onProgress);

// Images the folder in a scratch folder and writes the image to the drive (first half of the
// progress imaging, second half writing).
JobOutcome BurnVideoFolder(const std::string& folder, const std::string& volume, const Burner& drive, JobControl& job);

} // namespace discengines
