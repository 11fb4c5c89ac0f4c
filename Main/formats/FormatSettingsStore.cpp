// Format settings in the program's profile.
#include "formats/FormatSettingsStore.h"

#include "core/Guid.h"

#include <algorithm>
#include <vector>

namespace {

std::string Section(const std::string& device, const std::string& format) { return device + "\\" + format; }

bool Offers(CTargetHandler& handler, const GUID& id, bool video) {
    const int count = video ? handler.GetVideoCodecCount() : handler.GetAudioCodecCount();
    for (int i = 0; i < count; ++i) {
        std::string name;
        GUID g{};
        if (video)
            handler.GetVideoCodec(i, name, g);
        else
            handler.GetAudioCodec(i, name, g);
        if (g == id)
            return true;
    }
    return false;
}

// A stored value is taken when it is the selected profile's own or one the settings dialog
// offers; anything else (a damaged or hand-edited store) leaves the profile's value.
bool Allowed(LONG value, LONG own, const std::vector<int>& offered) {
    return value == own || std::find(offered.begin(), offered.end(), value) != offered.end();
}

LONG Stored(const registry::ProfileSettings& profile, const std::string& s, const char* name, LONG own) {
    return LONG(int(profile.GetProfileInt(s, name, int(own))));
}

} // namespace

void SaveFormatSettings(const CTargetHandler& handler, registry::ProfileSettings& profile, const std::string& device,
                        const std::string& format) {
    const std::string s = Section(device, format);
    profile.WriteProfileInt(s, "Profile", handler.GetCurrentProfile());
    profile.WriteProfileString(s, "VideoEncoder", core::GuidToString(handler.m_video.encoder));
    profile.WriteProfileInt(s, "ResizeMode", int(handler.m_video.resizeMode));
    profile.WriteProfileInt(s, "Width", int(handler.m_video.width));
    profile.WriteProfileInt(s, "Height", int(handler.m_video.height));
    profile.WriteProfileInt(s, "FrameRate", int(handler.m_video.frameRate));
    profile.WriteProfileInt(s, "VideoBitrate", int(handler.m_video.bitrate));
    profile.WriteProfileString(s, "AudioEncoder", core::GuidToString(handler.m_audio.encoder));
    profile.WriteProfileInt(s, "SampleRate", int(handler.m_audio.sampleRate));
    profile.WriteProfileInt(s, "AudioBitrate", int(handler.m_audio.bitrate));
}

bool LoadFormatSettings(CTargetHandler& handler, const registry::ProfileSettings& profile, const std::string& device,
                        const std::string& format) {
    const std::string s = Section(device, format);
    const int index = int(profile.GetProfileInt(s, "Profile", -1));
    if (index < 0 || index >= handler.GetProfileCount())
        return false;
    handler.SelectProfile(index);
    VideoSettings v = handler.m_video;
    AudioSettings a = handler.m_audio;
    if (auto g = core::GuidFromString(profile.GetProfileString(s, "VideoEncoder")); g && Offers(handler, *g, true))
        v.encoder = *g;
    if (auto g = core::GuidFromString(profile.GetProfileString(s, "AudioEncoder")); g && Offers(handler, *g, false))
        a.encoder = *g;
    const VideoSettings own = v;
    const AudioSettings ownAudio = a;
    handler.m_video.encoder = v.encoder; // the lists below follow the chosen encoders
    handler.m_audio.encoder = a.encoder;

    const LONG mode = Stored(profile, s, "ResizeMode", own.resizeMode);
    const Resolution size{Stored(profile, s, "Width", own.width), Stored(profile, s, "Height", own.height)};
    std::vector<Resolution> sizes;
    handler.GetResolutions(sizes);
    const bool ownSize = size == Resolution{own.width, own.height};
    if (mode >= 0 && mode <= 2 && (ownSize || std::find(sizes.begin(), sizes.end(), size) != sizes.end())) {
        v.resizeMode = ownSize ? mode : (size.width != 0 ? 1 : 0);
        v.width = size.width;
        v.height = size.height;
    }
    std::vector<int> offered;
    handler.GetFrameRates(offered);
    if (LONG rate = Stored(profile, s, "FrameRate", own.frameRate); Allowed(rate, own.frameRate, offered))
        v.frameRate = rate;
    int lo = 0, hi = 0;
    handler.GetVideoBitrateRange(lo, hi);
    if (LONG rate = Stored(profile, s, "VideoBitrate", own.bitrate); rate == own.bitrate || (rate >= lo && rate <= hi && lo < hi))
        v.bitrate = rate;
    offered.clear();
    handler.GetSampleRates(offered);
    if (LONG rate = Stored(profile, s, "SampleRate", ownAudio.sampleRate); Allowed(rate, ownAudio.sampleRate, offered))
        a.sampleRate = rate;
    offered.clear();
    handler.GetAudioBitrates(offered);
    if (LONG rate = Stored(profile, s, "AudioBitrate", ownAudio.bitrate); Allowed(rate, ownAudio.bitrate, offered))
        a.bitrate = rate;
    handler.m_video = v;
    handler.m_audio = a;
    return true;
}
