// The interactive composition segment (0x18) of a menu page: video descriptor, composition
// descriptor (epoch start), one page whose every button is a button overlap group of its own,
// with neighbours, states, sounds and the buttons' 12-byte navigation commands. Also the
// user-interface model a title's video name asks for and the display-set timing of a page.
#pragma once

#include "AuthoringJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace oltaric {

// 1 (pop-up) for "Popup_Menu", "Popup Menu", "PopupMenu", "Pop-up Menu", "Pop-upMenu" in any
// case, else 0 (always-on).
int UserInterfaceModel(const std::string& videoName);

// 90 kHz ticks an object of this size takes to decode (ceil(w x h x 90,000 / 8,000,000)).
std::uint32_t ObjectDecodeTicks(int width, int height);

// The segment data (after the 3-byte segment header) of the title's page. `logCommand` gets
// each command's "\tCommand - .." line.
std::vector<std::uint8_t> InteractiveComposition(const AuthoringTitle& title, int frameRateCode, int streamModel,
                                                 int uiModel, std::uint32_t compositionTimeOut,
                                                 std::vector<std::string>* commandLines);

} // namespace oltaric
