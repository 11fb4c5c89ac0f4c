// Dialog 203, the audio strip: its controls (id, class, rectangle in dialog units) and its
// initialisation data, one record per hosted control with the strip's initial properties, as a
// dialog editor stores them (each stream written by a control of that class so set).
#pragma once

#include "core/Guid.h"
#include "core/Types.h"

#include <QRect>

#include <vector>

namespace controls::strip {

// Size of dialog 203 in dialog units.
inline constexpr int kDialogWidth = 135, kDialogHeight = 39;
// Size of the rack's dialog 204.
inline constexpr int kRackDialogWidth = 186, kRackDialogHeight = 92;

enum ControlId : int { kKnob = 203, kScale = 204, kMeter = 205, kEffects = 207, kRecord = 208, kTitle = 209 };

struct Item {
    int id;
    CLSID clsid; // zero for the static text
    QRect dlu;
};

// The dialog's controls in creation order (the title text first).
const std::vector<Item>& Items();
// The dialog's initialisation data (records for 205, 204, 208, 207 and 203).
const std::vector<BYTE>& InitData();

} // namespace controls::strip
