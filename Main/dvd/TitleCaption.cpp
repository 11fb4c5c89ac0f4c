// Captions and stream choices of a DVD title.
#include "dvd/TitleCaption.h"

#include "dvd/DvdStrings.h"

#include <cstdio>

namespace dvd {

std::string FormatTitleCaption(int number, const CTitleInfo& title) {
    const std::string audio = title.titleSet ? title.titleSet->GetAudioLabel(title.audioIndex) : kStrNoAudio.text;
    const std::string subtitles =
        title.titleSet && title.subtitleIndex >= 0 ? title.titleSet->GetSubtitleLabel(title.subtitleIndex)
                                                   : kStrNoSubtitles.text;
    const int seconds = title.duration < 0 ? 0 : title.duration;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, kStrTitleCaption.text, number, seconds / 60, seconds % 60, audio.c_str(),
                  subtitles.c_str());
    return buffer;
}

std::vector<std::string> AudioChoices(const CTitleSetInfo* set) {
    return set ? set->audioLabels : std::vector<std::string>{};
}

std::vector<std::string> SubtitleChoices(const CTitleSetInfo* set) {
    std::vector<std::string> out{kStrNoSubtitles.text};
    if (set)
        out.insert(out.end(), set->subtitleLabels.begin(), set->subtitleLabels.end());
    return out;
}

} // namespace dvd
