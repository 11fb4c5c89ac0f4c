// CVc1StreamBuilder: the clip builder of a title whose video is a VC-1 elementary stream
// (stream type 0xEA, PES stream 0xFD with extension 0x55).
#pragma once

#include "VideoStreamBuilder.h"

namespace oltaric {

class CVc1StreamBuilder : public CVideoStreamBuilder {
public:
    CVc1StreamBuilder();
};

} // namespace oltaric
