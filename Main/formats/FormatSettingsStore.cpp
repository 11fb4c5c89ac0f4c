// Format settings in the program's profile.
#include "formats/FormatSettingsStore.h"

#include "core/Guid.h"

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
    v.resizeMode = LONG(int(profile.GetProfileInt(s, "ResizeMode", int(v.resizeMode))));
    v.width = LONG(int(profile.GetProfileInt(s, "Width", int(v.width))));
    v.height = LONG(int(profile.GetProfileInt(s, "Height", int(v.height))));
    v.frameRate = LONG(int(profile.GetProfileInt(s, "FrameRate", int(v.frameRate))));
    v.bitrate = LONG(int(profile.GetProfileInt(s, "VideoBitrate", int(v.bitrate))));
    a.sampleRate = LONG(int(profile.GetProfileInt(s, "SampleRate", int(a.sampleRate))));
    a.bitrate = LONG(int(profile.GetProfileInt(s, "AudioBitrate", int(a.bitrate))));
    handler.m_video = v;
    handler.m_audio = a;
    return true;
}
