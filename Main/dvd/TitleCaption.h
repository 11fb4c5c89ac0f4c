// What the video DVD source's page and title properties dialog show of a title: the four-line
// caption of the title list and the entries of the audio and subtitle combos (the subtitle combo
// starts with "Sin subtítulos", so entry k is subtitle index k - 1).
#pragma once

#include "dvd/TitleInfo.h"
#include "dvd/TitleSetInfo.h"

#include <string>
#include <vector>

namespace dvd {

// "Título n\nDuración:\tm:ss\nAudio:\t…\nSubtítulos:\t…"; n counts from 1, minutes are not
// split into hours.
std::string FormatTitleCaption(int number, const CTitleInfo& title);
std::vector<std::string> AudioChoices(const CTitleSetInfo* set);
std::vector<std::string> SubtitleChoices(const CTitleSetInfo* set);
inline int SubtitleChoiceOfIndex(int subtitleIndex) { return subtitleIndex < 0 ? 0 : subtitleIndex + 1; }
inline int SubtitleIndexOfChoice(int choice) { return choice <= 0 ? -1 : choice - 1; }

} // namespace dvd
