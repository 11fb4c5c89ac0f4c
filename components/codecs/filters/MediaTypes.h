// Media types of the codec components: compressed streams (subtype from the codec, format block
// with the picture size or wave format, the exact parameters attached), uncompressed I420
// pictures and 16-bit PCM, and the way back from a media type to FFmpeg's parameters.
#pragma once

#include "AvPtr.h"

#include "mediagraph/MediaType.h"

namespace codecs {

// The media type of a compressed stream.
mg::CMediaType CompressedType(const AVCodecParameters* p, AVRational frameRate);
// Parameters of a compressed type: the attached ones, else rebuilt from subtype and format block.
// Null when the type names no codec we know.
CodecParametersPtr ParametersFromType(const AM_MEDIA_TYPE& mt, AVRational* frameRate = nullptr);

// Uncompressed pictures: I420 (planar 4:2:0, Y then U then V, rows of width and (width+1)/2 bytes).
mg::CMediaType RawVideoType(int width, int height, REFERENCE_TIME avgTimePerFrame);
bool IsRawVideo(const AM_MEDIA_TYPE& mt);
// Bytes of one I420 picture.
long RawVideoSize(int width, int height);
// Uncompressed sound: interleaved 16-bit PCM.
mg::CMediaType PcmType(int rate, int channels);
bool IsPcm(const AM_MEDIA_TYPE& mt);

// Frame duration <-> frame rate.
AVRational RateFromFrameDuration(REFERENCE_TIME avgTimePerFrame);
REFERENCE_TIME FrameDurationFromRate(AVRational rate);

} // namespace codecs
