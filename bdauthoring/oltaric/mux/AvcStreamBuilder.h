// CAvcStreamBuilder: the clip builder of a title whose video is an AVC elementary stream
// (stream type 0x1B, PES stream 0xE0); also the builder the demultiplexers hand their VID.ES and AUD.ES to.
#pragma once

#include "VideoStreamBuilder.h"

namespace oltaric {

class CAvcStreamBuilder : public CVideoStreamBuilder {
public:
    CAvcStreamBuilder();
};

} // namespace oltaric
