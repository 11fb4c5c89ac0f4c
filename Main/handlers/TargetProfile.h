// One named output profile of a format handler: video and audio settings and the handler's own
// extra values.
#pragma once

#include "core/Guid.h"
#include "core/Types.h"

#include <cstring>
#include <string>
#include <vector>

struct VideoSettings {
    GUID encoder = GUID_NULL;
    LONG resizeMode = 0; // 0 keep, 1 fixed, 2 limit
    LONG width = 0;
    LONG height = 0;
    LONG frameRate = 0; // x 100, negative for the NTSC rates
    LONG bitrate = 0;   // kbit/s
};

struct AudioSettings {
    GUID encoder = GUID_NULL;
    LONG sampleRate = 0; // Hz, 0 keeps the source rate
    LONG bitrate = 0;    // kbit/s
};

class CTargetProfile {
public:
    CTargetProfile(UINT nameId, const VideoSettings& video, const AudioSettings& audio,
                   const void* extra = nullptr, UINT extraSize = 0);
    virtual ~CTargetProfile() = default;

    std::string m_strName;
    VideoSettings m_video;
    AudioSettings m_audio;
    std::vector<BYTE> m_extra;
};

// The handlers' extra values as a block of 32-bit values.
template <typename... V> std::vector<BYTE> ExtraValues(V... values) {
    const LONG list[] = {LONG(values)...};
    std::vector<BYTE> out(sizeof list);
    std::memcpy(out.data(), list, sizeof list);
    return out;
}
