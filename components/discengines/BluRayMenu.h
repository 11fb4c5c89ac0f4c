// The disc menu of the Blu-ray engine as the authoring library's picture menu takes it: the
// menu drawn by the shared renderer at 1920x1080 as a BMP background, and for each title's entry
// two BMP button pictures cut from it, plain (as the background shows it) and selected (framed in
// the highlight colour). The library draws the buttons over the still and moves between them.
#pragma once

#include "MenuDesign.h"

#include <QRect>

#include <string>
#include <vector>

namespace discengines {

// A Blu-ray menu page holds at most this many buttons.
inline constexpr std::size_t kMaxBluRayButtons = 32;

struct BluRayMenuFiles {
    std::string background;
    struct Button {
        QRect rect; // inside the 1920x1080 frame
        std::string normal;
        std::string selected;
    };
    std::vector<Button> buttons; // one per entry, in entry order
};

// The design with its font sizes, given for a DVD menu's 576 lines, scaled to the 1080 lines of
// a Blu-ray menu, so that the menu looks as the designer shows it.
MenuDesign BluRayDesign(const MenuDesign& design);

// Writes the pictures of `design` (scaled by BluRayDesign) into `folder`; the reason in the program's language on failure, else empty.
std::string WriteBluRayMenu(const MenuDesign& design, const std::string& heading,
                            const std::vector<std::string>& entries, const std::string& folder, BluRayMenuFiles& out);

} // namespace discengines
