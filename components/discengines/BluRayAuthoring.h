// The Blu-ray engine's authoring job over the authoring library Oltaric: each title is an MPEG-2
// elementary stream (.mpv) with the WAV of the same name beside it; the job record gets one title,
// one movie object and one playlist per title in call order, and (up to 32 titles) a picture menu
// drawn from the menu design with one button per title as the disc's first title, which first
// play and the top menu show and every title returns to (without it, they play title 1); "fuAuthor" builds BDMV and CERTIFICATE in the burn folder, reporting through a message
// queue of platform/messages. Then the library's UDF 2.50 image builder (the one "fuImage" runs,
// called directly so that the image carries the volume name) writes the image: in image mode into
// a private folder beside the image path, renamed over it when complete; otherwise into a private
// temporary folder, burnt as a data disc and removed.
#pragma once

#include "EngineJob.h"
#include "MenuDesign.h"

#include <string>
#include <vector>

namespace discengines {

struct BluRayJob {
    std::string burnFolder;
    std::string target; // drive identifier, or the image path
    bool image = false;
    bool ntsc = false;
    std::string volume;
    std::vector<std::string> titles; // .mpv files
    MenuDesign menu;
};

// The WAV the Blu-ray profiles write beside a title's video: the same name with ".wav".
std::string TitleAudioFile(const std::string& video);

JobOutcome AuthorBluRay(const BluRayJob& request, JobControl& job);

} // namespace discengines
