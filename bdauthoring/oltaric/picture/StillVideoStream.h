// The video stream of a clip made of MPEG-2 stills (slide shows, picture menus): stream 0 on PID
// 0x1011, 1920 x 1080 interlaced, the frame rate of the title's TV system (only 3 and 4, the
// still encoder's) and the clip's aspect code. Posts 1946 or 1952 for a missing option.
#pragma once

#include "AuthoringJob.h"
#include "ClipRecords.h"
#include "Worker.h"

namespace oltaric {

// 0, or 99 with the status posted.
int SetStillVideoStream(const CWorker& worker, const AuthoringTitle& title, ClipProgramInfo& info);

} // namespace oltaric
