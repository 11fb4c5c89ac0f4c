// What an import needs from the program around it: where to tell the user about a refused file,
// how to run the progress dialog's work (the dialog in the program, a headless loop in the tool),
// and the document's audio engine.
#pragma once

#include "ProgressWork.h"

#include "audioengine/AudioEngine.h"

#include <functional>
#include <string>

namespace fenmarrow {

struct ImportServices {
    std::function<void(const std::string& message)> report;
    // Runs the work until it ends: IDOK, IDCANCEL or IDABORT (ProgressWork.h).
    std::function<int(CProgressWork& work)> runProgress;
    IAudioCoreEngine* engine = nullptr;
};

// "El formato de audio del archivo %s no es compatible." and the video message (strings 132, 131).
std::string AudioFormatMessage(const std::string& path);
std::string VideoFormatMessage(const std::string& path);

} // namespace fenmarrow
