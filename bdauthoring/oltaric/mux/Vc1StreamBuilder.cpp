// CVc1StreamBuilder: the shared frame with the VC-1 picture source.
#include "Vc1StreamBuilder.h"

namespace oltaric {
CVc1StreamBuilder::CVc1StreamBuilder() : CVideoStreamBuilder(VideoCodec::Vc1) {}
} // namespace oltaric
