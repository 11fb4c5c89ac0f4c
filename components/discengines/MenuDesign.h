// A disc menu's design as the engines receive it through IDiscMenu: the heading and entry fonts
// and the background picture or colour.
#pragma once

#include "core/Types.h"

#include <string>

namespace discengines {

struct MenuFont {
    std::string face = "Arial";
    bool bold = false;
    bool italic = false;
    int size = 36; // pixels of the authored frame, clamped to 1-400
    COLORREF color = RGB(255, 255, 255);
};

struct MenuDesign {
    std::string backgroundImage; // empty: the colour alone
    COLORREF backgroundColor = RGB(0, 0, 0);
    MenuFont heading;
    MenuFont entry;
};

} // namespace discengines
