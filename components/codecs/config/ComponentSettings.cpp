// Parameters to engine settings, per component.
#include "ComponentSettings.h"

#include "FrameRateConverter.h"
#include "Muxer.h"
#include "ParameterIds.h"

namespace codecs {

VideoEncoderSettings Mpeg2VideoSettings(const ModuleParameters& p, AVRational fps) {
    VideoEncoderSettings s =
        Mpeg2VideoPreset(p.Int(param::kVideoPreset).value_or(2), p.Int(param::kBitrate).value_or(8000), fps);
    if (p.Int(param::kRateControl).value_or(1) == 0) {
        s.maxRate = 0;
        s.bufferSize = 0;
    }
    s.closedGop = p.Int(param::kClosedGop).value_or(0) != 0;
    return s;
}

VideoEncoderSettings AvcSettings(const ModuleParameters& p) {
    return AvcPreset(p.Int(param::kVideoPreset).value_or(2), p.Int(param::kBitrate).value_or(4'000'000));
}

VideoEncoderSettings Mpeg4Part2Settings(const ModuleParameters& p) {
    return Mpeg4Part2Preset(p.Int(param::kVideoPreset).value_or(2),
                            p.Int(param::kBitrate).value_or(1'000'000));
}

AudioEncoderSettings Mp2Settings(const ModuleParameters& p) {
    AudioEncoderSettings s = Mp2Preset(p.Int(param::kBitrate).value_or(9));
    s.maxChannels = p.Int(param::kMp2Channels).value_or(2) == 1 ? 1 : 2;
    return s;
}

AudioEncoderSettings AacSettings(const ModuleParameters& p) {
    return AacPreset(p.Int(param::kBitrate).value_or(18));
}

int ResamplerRate(const ModuleParameters& p) {
    LONG r = p.Int(param::kSampleRate).value_or(0);
    return r > 0 ? int(r) : 0;
}

int ResamplerMaxChannels(const ModuleParameters& p) {
    LONG n = p.Int(param::kMaxChannels).value_or(0);
    return n > 0 ? int(n) : 0;
}

int ResamplerOutputChannels(const ModuleParameters& p) {
    LONG n = p.Int(param::kOutputChannels).value_or(0);
    return n > 0 && n <= 8 ? int(n) : 0;
}

AVRational ConverterRate(const ModuleParameters& p) {
    return FrameRateConverter::RateFromHundredths(p.Int(param::kFrameRate).value_or(0));
}

bool ResizerSize(const ModuleParameters& p, int* width, int* height) {
    if (p.Int(param::kResizeEnabled).value_or(1) == 0)
        return false;
    *width = int(p.Int(param::kResizeWidth).value_or(0));
    *height = int(p.Int(param::kResizeHeight).value_or(0));
    return *width > 0 && *height > 0;
}

std::string ProgramStreamMuxFormat(const ModuleParameters& p) {
    return ProgramStreamFormat(p.Int(param::kProgramStreamMux).value_or(2));
}

std::string Mp4MuxFormat(const ModuleParameters& p) {
    return Mp4FamilyFormat(p.Int(param::kMp4MuxFirst).value_or(0), p.Int(param::kMp4MuxSecond).value_or(0));
}

} // namespace codecs
