// Output profile.
#include "handlers/TargetProfile.h"

#include "engine/StringTable.h"

CTargetProfile::CTargetProfile(UINT nameId, const VideoSettings& video, const AudioSettings& audio,
                               const void* extra, UINT extraSize)
    : m_strName(LoadStringText(nameId)), m_video(video), m_audio(audio) {
    if (extra && extraSize)
        m_extra.assign(static_cast<const BYTE*>(extra), static_cast<const BYTE*>(extra) + extraSize);
}
