// The DVD engine's authoring job: checks the titles, draws the menu, encodes it as a one-second
// still, adds its buttons with spumux, authors VIDEO_TS with dvdauthor (a VMGM menu whose buttons
// play the titles, each title returning to the menu), makes an empty AUDIO_TS, then writes an
// ISO image (under a temporary name beside it, renamed when complete) or burns the folder.
#pragma once

#include "EngineJob.h"
#include "MenuDesign.h"

#include <string>
#include <vector>

namespace discengines {

struct DvdJob {
    std::string burnFolder;
    std::string target; // drive identifier, or the image path
    bool image = false;
    bool ntsc = false;
    std::string volume;
    std::vector<std::string> titles;
    MenuDesign menu;
};

// The file name without folder and without the part from its last dot: the title's menu entry.
std::string TitleEntryName(const std::string& path);

JobOutcome AuthorDvd(const DvdJob& request, JobControl& job);

} // namespace discengines
