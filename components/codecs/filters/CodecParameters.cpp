// The codec-parameter holder attached to compressed media types.
#include "CodecParameters.h"

namespace codecs {

CCodecParameters::CCodecParameters(const AVCodecParameters* p, AVRational frameRate)
    : params_(avcodec_parameters_alloc()), frameRate_(frameRate) {
    if (params_ && p)
        avcodec_parameters_copy(params_.get(), p);
}

} // namespace codecs
