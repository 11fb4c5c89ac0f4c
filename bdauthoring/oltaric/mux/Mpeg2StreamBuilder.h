// CMpeg2StreamBuilder: the clip builder of a title whose video is an MPEG-2 elementary stream
// (stream type 0x02, PES stream 0xE0); also the builder the demultiplexers hand their VID.ES and AUD.ES to.
#pragma once

#include "VideoStreamBuilder.h"

namespace oltaric {

class CMpeg2StreamBuilder : public CVideoStreamBuilder {
public:
    CMpeg2StreamBuilder();
};

} // namespace oltaric
