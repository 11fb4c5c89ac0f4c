// The menu's video: a still picture encoded as one second of DVD MPEG-2 (the codec engine's own
// encoder and program stream multiplexer), ready for spumux to add the buttons.
#pragma once

#include <QImage>

#include <string>

namespace discengines {

// Writes `picture` (the frame size of the video system) to `path`; empty on success, else the
// reason.
std::string WriteMenuStill(const QImage& picture, bool ntsc, const std::string& path);

} // namespace discengines
