// The edit commands of the effect chain dialog, the effect settings dialog, the transition chooser
// and recording: effect-add=NAME, effect-remove=ROW, effect-preset=ROW:NAME, transition=INDEX:N,
// record-input=FORMAT:URL, record-format=RATE:BITS:CHANNELS and record=SECONDS:TARGET.wav, each on
// the selected track of the multitrack state.
#pragma once
#include "MultitrackState.h"
#include "RecordSession.h"

#include <string>

namespace fenmarrow::tool {

// What the commands keep between them: the format dialog's values.
struct ProgramCommandState {
    RecordFormat recordFormat = DefaultRecordFormat(MusicFolder());
};

// False when `key` is none of these commands; else true, with `error` set when it failed.
bool RunProgramCommand(const std::string& key, const std::string& value, ITimeline* timeline,
                       MultitrackState& state, ProgramCommandState& program, std::string& error);

} // namespace fenmarrow::tool
