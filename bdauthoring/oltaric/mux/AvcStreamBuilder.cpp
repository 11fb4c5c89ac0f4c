// CAvcStreamBuilder: the shared frame with the AVC picture source.
#include "AvcStreamBuilder.h"

namespace oltaric {
CAvcStreamBuilder::CAvcStreamBuilder() : CVideoStreamBuilder(VideoCodec::Avc) {}
} // namespace oltaric
