// StillPicture: whether a picture file (BMP, JPEG, PNG) decodes, checked before a timeline that
// shows it is built, so a damaged picture is reported by name instead of becoming a black slide.
// The render engine shows a still through its clip readers: the one frame, repeated for the
// clip's whole interval.
#pragma once

#include "com/Com.h"

#include <string>

namespace editing {

// S_OK when the file holds a picture that decodes; a failure otherwise.
HRESULT CheckStillPicture(const std::string& path);

} // namespace editing
