// The still clips' video stream entry.
#include "StillVideoStream.h"

#include "SourcePacket.h"
#include "StillEncoder.h"

namespace oltaric {

int SetStillVideoStream(const CWorker& worker, const AuthoringTitle& title, ClipProgramInfo& info) {
    info.StreamCount = 1;
    info.StreamType[0] = 0x02;
    info.SourcePid[0] = PID_VIDEO;
    info.ElementaryPid[0] = PID_VIDEO;
    info.EsInfoLength[0] = 0;
    info.VideoSourcePid = PID_VIDEO;
    info.VideoStreamType = 0x02;
    const int tv = title.Option_TV_System;
    if (tv != 3 && tv != 4) { // the still encoder codes 25 Hz and 29.97 Hz frames only
        worker.PostStatus(1946);
        return 99;
    }
    info.TvSystem = std::uint8_t(tv);
    info.FrameRate = std::uint8_t(tv == 4 ? 4 : 3);
    info.VideoFormat = 4; // stills are 1920 x 1080 interlaced, whatever the option says
    if (!title.Option_Video_Aspect_Ratio) {
        worker.PostStatus(1952);
        return 99;
    }
    info.AspectRatio = std::uint8_t(StillAspectRatio(title.Option_Video_Aspect_Ratio));
    return 0;
}

} // namespace oltaric
