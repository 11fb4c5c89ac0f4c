// The settings an encoder is opened with; EncoderPresets fills them from the components' parameters.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace codecs {

struct VideoEncoderSettings {
    std::string codec;                             // libavcodec encoder name
    std::string fallbackCodec;                     // used when the picture size is not in allowedSizes
    std::vector<std::pair<int, int>> allowedSizes; // empty: any size
    int width = 0;                                 // 0: the input's
    int height = 0;
    AVRational frameRate{0, 1}; // {0,1}: the input's
    AVPixelFormat pixelFormat = AV_PIX_FMT_YUV420P;
    std::int64_t bitRate = 0; // bit/s; 0 with qscale
    std::int64_t maxRate = 0;
    std::int64_t minRate = 0;
    int bufferSize = 0;  // VBV size in bits
    int gop = 0;         // 0: the codec's default
    int maxBFrames = -1; // -1: the codec's default
    int profile = FF_PROFILE_UNKNOWN;
    int level = FF_LEVEL_UNKNOWN;
    std::string x264Profile; // libx264 only
    std::string x264Preset;
    std::uint32_t codecTag = 0;     // four-character code written into AVI
    AVRational displayAspect{0, 1}; // {0,1}: square pixels
    int qscale = 0;                 // constant quantiser instead of a bit rate
    bool closedGop = false;         // every GOP decodable on its own (DVD chapters)
    bool scaleInside = false;       // any input size is scaled to width x height
    bool rateInside = false;        // any input rate is converted to frameRate
    int threads = 0;                // 0: automatic
};

struct AudioEncoderSettings {
    std::string codec;
    int sampleRate = 0;       // 0: the input's (moved to the nearest rate the codec takes)
    int maxChannels = 2;      // more channels are mixed down
    std::int64_t bitRate = 0; // bit/s
};

} // namespace codecs
