// The media questions every engine answers the same way: whether the disc in a drive holds data,
// erasing it, and writing a data image to it. An emulated stdio: drive on a regular file holds data
// when the file is not empty, and is erased by emptying the file (libburn calls such a file blank
// whatever it holds and refuses to blank it); a cue: drive holds data when its BIN file exists.
#pragma once

#include "DriveCatalog.h"
#include "EngineJob.h"

#include <string>

namespace discengines {

// False for a path that names no drive (an image file about to be written).
bool IsDiscNotEmpty(const std::string& drive);

JobOutcome EraseMedium(const Burner& drive, JobControl& job);

// Writes the data image `iso` (one MODE1 track) to the drive, after checking it fits.
JobOutcome WriteDataImage(const std::string& iso, const Burner& drive, JobControl& job);

} // namespace discengines
