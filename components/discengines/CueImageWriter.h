// The CD engine's image burner: the tracks as PATH.bin (raw little-endian CD audio, 2,352-byte
// sectors) and PATH.cue (one FILE, TRACK nn AUDIO and INDEX 01 per track). Both are written under
// temporary names beside their final ones and renamed only when complete; a failure or a cancel
// leaves neither.
#pragma once

#include "CdTrackPlan.h"
#include "EngineJob.h"

#include <string>
#include <vector>

namespace discengines {

// The BIN file that belongs to a CUE path (".cue" replaced, else ".bin" appended).
std::string BinPathFor(const std::string& cuePath);

JobOutcome WriteCueImage(const std::string& cuePath, const std::vector<CdTrack>& tracks, JobControl& job);

} // namespace discengines
