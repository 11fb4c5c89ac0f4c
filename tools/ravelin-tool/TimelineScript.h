// The timeline script: a UTF-8 text, one directive per line ('#' starts a comment), that builds a
// timeline through the engine's classes:
//
//   track video|audio [height=N] [gain=G] [title=TEXT]      (title: the rest of the line)
//   clip start=S [length=S] [in=S] [out=S] [transition=N] PATH   (PATH: the rest of the line)
//   effect gain=G | effect {CLSID} [HEX]
//
// Times are seconds with decimals, rounded to the nearest 100-ns unit. A malformed line, or a clip
// whose source cannot be made, is refused with its line number and nothing is handed out.
#pragma once

#include "ravelin/Ravelin.h"

#include <functional>
#include <string>
#include <string_view>

namespace ravelin::script {

struct ScriptError {
    int line = 0; // 0: not tied to one line
    std::string message;
};

// Makes the audio clip object of an audio track's clip.
using AudioClipFactory = std::function<HRESULT(const std::string& path, IUnknown** clip)>;

// Parses and builds; on success *timeline is a new timeline (the caller ends it with Clear).
HRESULT BuildTimeline(std::string_view text, const AudioClipFactory& audioClips, ITimeline** timeline,
                      ScriptError* error);
// Reads the file first (STG_E_FILENOTFOUND and the like when it cannot be read).
HRESULT BuildTimelineFromFile(const std::string& path, const AudioClipFactory& audioClips,
                              ITimeline** timeline, ScriptError* error);

// "S" seconds (digits with an optional fraction) to 100-ns units, rounded half up; false when
// malformed or negative.
bool ParseSeconds(std::string_view text, LONGLONG* units);

} // namespace ravelin::script
