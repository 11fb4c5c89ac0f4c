// CMpeg2StreamBuilder: the shared frame with the MPEG-2 picture source.
#include "Mpeg2StreamBuilder.h"

namespace oltaric {
CMpeg2StreamBuilder::CMpeg2StreamBuilder() : CVideoStreamBuilder(VideoCodec::Mpeg2) {}
} // namespace oltaric
