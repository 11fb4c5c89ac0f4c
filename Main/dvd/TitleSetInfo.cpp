// CTitleSetInfo: labels of a title set's streams and the pattern of its VOB files.
#include "dvd/TitleSetInfo.h"

#include "dvd/DvdStrings.h"

namespace dvd {

CTitleSetInfo::CTitleSetInfo(std::string path) : ifoPath(std::move(path)) {}

CTitleSetInfo::~CTitleSetInfo() = default;

std::string CTitleSetInfo::GetAudioLabel(int index) const {
    if (index < 0 || std::size_t(index) >= audioLabels.size())
        return kStrNoAudio.text;
    return audioLabels[std::size_t(index)];
}

std::string CTitleSetInfo::GetSubtitleLabel(int index) const {
    if (index < 0 || std::size_t(index) >= subtitleLabels.size())
        return kStrNoSubtitles.text;
    return subtitleLabels[std::size_t(index)];
}

std::string CTitleSetInfo::GetVobFilePattern() const {
    std::string out = ifoPath;
    const std::string from = "_0.IFO", to = "_?.VOB";
    for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
        out.replace(at, from.size(), to);
    return out;
}

} // namespace dvd
