// Preset tables of the encoder components.
#include "EncoderPresets.h"

#include <algorithm>
#include <cmath>

namespace codecs {

namespace {
bool IsNtsc(AVRational fps) {
    return fps.den == 1001 || (fps.num > 0 && std::fabs(av_q2d(fps) - 29.97) < 0.01);
}
int GopFor(AVRational fps) {
    return IsNtsc(fps) || (fps.num > 0 && av_q2d(fps) > 27.0) ? 18 : 15;
}
} // namespace

VideoEncoderSettings Mpeg2VideoPreset(int preset, int kbit, AVRational fps) {
    VideoEncoderSettings s;
    s.codec = "mpeg2video";
    s.bitRate = std::int64_t(std::max(kbit, 1)) * 1000;
    s.maxBFrames = 2;
    s.gop = GopFor(fps);
    s.profile = FF_PROFILE_MPEG2_MAIN;
    switch (preset) {
    case 4: // DVD
        s.bitRate = std::min<std::int64_t>(s.bitRate, 9'800'000);
        s.maxRate = 9'800'000;
        s.bufferSize = 224 * 1024 * 8;
        s.level = 8; // main level
        s.displayAspect = {4, 3};
        break;
    case 27: // MP@HL
        s.maxRate = std::min<std::int64_t>(std::max<std::int64_t>(s.bitRate * 3 / 2, s.bitRate), 40'000'000);
        s.bufferSize = 9'781'248;
        s.level = 4; // high level
        s.displayAspect = {16, 9};
        break;
    default:
        s.maxRate = s.bitRate * 2;
        s.bufferSize = 224 * 1024 * 8;
        break;
    }
    return s;
}

VideoEncoderSettings AvcPreset(int preset, std::int64_t bitsPerSecond) {
    VideoEncoderSettings s;
    s.codec = "libx264";
    s.bitRate = std::max<std::int64_t>(bitsPerSecond, 1000);
    s.x264Preset = "fast";
    switch (preset) {
    case 15: // iPod
    case 0:  // iPhone
        s.x264Profile = "baseline";
        s.level = 30;
        s.maxBFrames = 0;
        break;
    case 10: // handheld console
        s.x264Profile = "main";
        s.level = 30;
        break;
    case 5: // games console
        s.x264Profile = "high";
        s.level = 41;
        s.maxRate = std::min<std::int64_t>(s.bitRate * 2, 50'000'000);
        s.bufferSize = int(std::min<std::int64_t>(s.maxRate, 62'500'000));
        break;
    default:
        s.x264Profile = "high";
        break;
    }
    if (s.maxRate == 0) {
        // Held to the rate over a two-second buffer: x264's average bit rate alone runs over on
        // busy pictures.
        s.maxRate = s.bitRate;
        s.bufferSize = int(std::min<std::int64_t>(s.bitRate * 2, 62'500'000));
    }
    return s;
}

VideoEncoderSettings Mpeg4Part2Preset(int preset, std::int64_t bitsPerSecond) {
    VideoEncoderSettings s;
    s.codec = "mpeg4";
    s.bitRate = std::max<std::int64_t>(bitsPerSecond, 1000);
    // A one-second buffer held to the rate: without it the encoder's own rate control runs well
    // over small rates on busy pictures.
    s.maxRate = s.bitRate;
    s.bufferSize = int(std::min<std::int64_t>(s.bitRate, 62'500'000));
    s.gop = 250;
    if (preset == 33) {
        s.codec = "h263";
        s.fallbackCodec = "mpeg4";
        s.allowedSizes = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
        s.maxBFrames = 0;
    }
    return s;
}

VideoEncoderSettings DivxPreset() {
    VideoEncoderSettings s;
    s.codec = "mpeg4";
    s.codecTag = MKTAG('D', 'X', '5', '0');
    s.qscale = 3;
    s.maxBFrames = 1;
    s.gop = 250;
    return s;
}

VideoEncoderSettings DvPreset(bool ntsc) {
    VideoEncoderSettings s;
    s.codec = "dvvideo";
    s.width = 720;
    s.height = ntsc ? 480 : 576;
    s.frameRate = ntsc ? AVRational{30000, 1001} : AVRational{25, 1};
    s.pixelFormat = ntsc ? AV_PIX_FMT_YUV411P : AV_PIX_FMT_YUV420P;
    s.displayAspect = {4, 3};
    s.scaleInside = true;
    s.rateInside = true;
    return s;
}

VideoEncoderSettings Wmv2Preset(int width, int height) {
    VideoEncoderSettings s;
    s.codec = "wmv2";
    s.width = width;
    s.height = height;
    s.scaleInside = width > 0 && height > 0;
    s.qscale = 3;
    s.gop = 250;
    return s;
}

int BitrateIndex(const int* list, int count, int kbit) {
    for (int i = 0; i < count; ++i)
        if (list[i] >= kbit)
            return i;
    return count - 1;
}

AudioEncoderSettings Mp2Preset(int bitrateIndex) {
    AudioEncoderSettings s;
    s.codec = "mp2";
    s.maxChannels = 2;
    int i = std::clamp(bitrateIndex, 0, int(kMpegAudioKbit.size()) - 1);
    s.bitRate = std::int64_t(kMpegAudioKbit[std::size_t(i)]) * 1000;
    return s;
}

AudioEncoderSettings AacPreset(int bitrateIndex) {
    AudioEncoderSettings s;
    s.codec = "aac";
    s.maxChannels = 6;
    int i = std::clamp(bitrateIndex, 0, int(kAacKbit.size()) - 1);
    s.bitRate = std::int64_t(kAacKbit[std::size_t(i)]) * 1000;
    return s;
}

AudioEncoderSettings Wmav2Preset() {
    AudioEncoderSettings s;
    s.codec = "wmav2";
    s.sampleRate = 44100;
    s.maxChannels = 2;
    s.bitRate = 64'000;
    return s;
}

} // namespace codecs
