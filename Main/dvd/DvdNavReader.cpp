// CDvdNavReader: title sets and titles of a video DVD.
#include "dvd/DvdNavReader.h"

#include "dvd/LanguageNames.h"
#include "dvd/StreamLabels.h"
#include "dvd/TitleRule.h"
#include "dvd/VtsIfo.h"

#include <cstdio>

namespace dvd {
namespace {

std::string SetFileName(int n, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "VIDEO_TS/VTS_%02d_0.%s", n, extension);
    return name;
}

bool ReadFile(discfiles::IDiscFileSystem& disc, const std::string& path, std::vector<std::uint8_t>& data) {
    auto file = disc.Open(path);
    return file && discfiles::ReadWholeFile(*file, CDvdNavReader::kMaxIfoSize, data);
}

} // namespace

bool CDvdNavReader::ReadTitles(std::span<const std::uint8_t> file, CTitleSetInfo& set,
                               std::vector<std::unique_ptr<CTitleInfo>>& titles) {
    VtsIfo ifo;
    std::string error;
    if (!ParseVtsIfo(file, ifo, error)) {
        set.error = error;
        return false;
    }
    set.error.clear();
    set.audio.clear();
    set.subpictures.clear();
    set.audioLabels.clear();
    set.subtitleLabels.clear();
    for (const auto& a : ifo.audio) {
        set.audio.push_back(DvdAudioStream{a.Language(), a.Coding(), a.Channels()});
        set.audioLabels.push_back(GetAudioStreamLabel(a.bytes));
    }
    for (const auto& s : ifo.subpictures) {
        set.subpictures.push_back(DvdSubpictureStream{s.Language()});
        set.subtitleLabels.push_back(GetLanguageName(s.Language()));
    }
    for (auto& t : BuildTitles(ifo, &set))
        titles.push_back(std::move(t));
    return true;
}

void CDvdNavReader::ReadTitleSets(discfiles::IDiscFileSystem& disc, DvdTitles& out) {
    out.Clear();
    for (int n = 1; n <= 99; ++n) {
        const std::string ifoName = SetFileName(n, "IFO"), bupName = SetFileName(n, "BUP");
        bool hasIfo = disc.Exists(ifoName), hasBup = disc.Exists(bupName);
        if (!hasIfo && !hasBup)
            break;
        auto set = std::make_unique<CTitleSetInfo>(discfiles::JoinDiscPath(disc.Id(), ifoName));
        set->number = n;
        std::vector<std::uint8_t> data;
        std::string ifoError;
        if (hasIfo && ReadFile(disc, ifoName, data) && ReadTitles(data, *set, out.titles)) {
            out.titleSets.push_back(std::move(set));
            continue;
        }
        ifoError = hasIfo ? (set->error.empty() ? "cannot read the information file" : set->error)
                          : "no information file";
        data.clear();
        set->error.clear();
        if (hasBup && ReadFile(disc, bupName, data) && ReadTitles(data, *set, out.titles)) {
            set->fromBackup = true;
        } else {
            std::string bupError = !hasBup ? "no backup copy"
                                           : (set->error.empty() ? "cannot read the backup copy" : set->error);
            set->error = ifoError + "; " + bupError;
        }
        out.titleSets.push_back(std::move(set));
    }
}

} // namespace dvd
