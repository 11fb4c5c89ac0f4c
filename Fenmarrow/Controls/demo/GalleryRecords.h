// The gallery's controls as dialog initialisation-data records: each control's property stream
// is made by a control of that class set to the gallery's properties, as a dialog editor stores it.
#pragma once

#include "core/Guid.h"
#include "core/Types.h"

#include <QRect>

#include <functional>
#include <vector>

namespace gallery {

struct Placed {
    CLSID clsid;
    QRect where;
    std::vector<BYTE> record;
};

// The ruler, the two sliders, the framed buttons and the header bar.
std::vector<Placed> Others();

} // namespace gallery
