// format_settings_fuzz: the format settings kept in the program's profile, as a damaged or
// hand-edited store may hold them, loaded into every format handler. The input gives the profile
// index, both encoder texts and the seven numbers; after loading, each number must be the
// selected profile's own or one the settings dialog offers. The store lives in a private folder
// under /dev/shm, removed at exit.
#include "formats/FormatSettingsStore.h"
#include "handlers/TargetHandlerList.h"

#include "PrivateRegistryStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && size > 0; ++i, ++data, --size)
            v |= std::uint32_t(*data) << (8 * i);
        return std::int32_t(v);
    }
    std::string Text() {
        std::size_t n = size ? std::min<std::size_t>(*data, size - 1) : 0;
        if (size) {
            ++data;
            --size;
        }
        std::string t(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return t;
    }
};


template <typename T> bool Offered(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PrivateRegistryStore store("format-settings-fuzz");
    static std::unique_ptr<TargetHandlerList> handlers = CreateTargetHandlerList();
    static registry::ProfileSettings profile("Castrona", "FormatFuzz");
    Input in{data, size};
    const std::string section = "Fuzz\\Format";
    profile.WriteProfileInt(section, "Profile", in.Int() % 8);
    profile.WriteProfileString(section, "VideoEncoder", in.Text());
    profile.WriteProfileString(section, "AudioEncoder", in.Text());
    for (const char* name : {"ResizeMode", "Width", "Height", "FrameRate", "VideoBitrate", "SampleRate", "AudioBitrate"})
        profile.WriteProfileInt(section, name, in.Int());
    for (auto& h : *handlers) {
        if (!LoadFormatSettings(*h, profile, "Fuzz", "Format"))
            continue;
        const CTargetProfile& own = h->GetProfile(h->GetCurrentProfile());
        const VideoSettings& v = h->m_video;
        const AudioSettings& a = h->m_audio;
        std::vector<Resolution> sizes;
        h->GetResolutions(sizes);
        std::vector<int> frameRates, sampleRates, audioBitrates;
        h->GetFrameRates(frameRates);
        h->GetSampleRates(sampleRates);
        h->GetAudioBitrates(audioBitrates);
        int lo = 0, hi = 0;
        h->GetVideoBitrateRange(lo, hi);
        const bool ownSize = v.width == own.m_video.width && v.height == own.m_video.height;
        if (!ownSize && !Offered(sizes, Resolution{v.width, v.height}))
            __builtin_trap();
        if (v.resizeMode < 0 || v.resizeMode > 2)
            __builtin_trap();
        if (v.frameRate != own.m_video.frameRate && !Offered(frameRates, int(v.frameRate)))
            __builtin_trap();
        if (v.bitrate != own.m_video.bitrate && (v.bitrate < lo || v.bitrate > hi))
            __builtin_trap();
        if (a.sampleRate != own.m_audio.sampleRate && !Offered(sampleRates, int(a.sampleRate)))
            __builtin_trap();
        if (a.bitrate != own.m_audio.bitrate && !Offered(audioBitrates, int(a.bitrate)))
            __builtin_trap();
    }
    return 0;
}
