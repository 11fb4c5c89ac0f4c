// The twelve classes of the library.
#include "ClassTable.h"

#include "classes/AxisCtrl.h"
#include "classes/CurveCtrl.h"
#include "classes/ExButton.h"
#include "classes/ExSliderCtrl.h"
#include "classes/HeaderCtrl.h"
#include "classes/KnobCtrl.h"
#include "classes/MediaListCtrl.h"
#include "classes/MultitrackCtrl.h"
#include "classes/LevelMeter.h"
#include "classes/TimeLineCtrl.h"
#include "rack/AudioStripPage.h"
#include "rack/RackCtrl.h"

#include <strings.h>

namespace controls {

std::span<const ax::ClassDesc* const> Classes() {
    static const ax::ClassDesc* const table[] = {
        &CAudioStripPage::Class(), &CLevelMeter::Class(),    &CKnobCtrl::Class(),  &CAxisCtrl::Class(),
        &CMultitrackCtrl::Class(), &CCurveCtrl::Class(),     &CExButton::Class(),  &CExSliderCtrl::Class(),
        &CHeaderCtrl::Class(),     &CMediaListCtrl::Class(), &CRackCtrl::Class(),  &CTimeLineCtrl::Class(),
    };
    return table;
}

const ax::LibraryIdentity& Library() {
    static const ax::LibraryIdentity lib{ax::TypeLibraryInfo{}, "Controls", "Controls.DLL"};
    return lib;
}

const ax::ClassDesc* FindClass(const std::string& progId) {
    for (const ax::ClassDesc* c : Classes())
        if (strcasecmp(c->progId.c_str(), progId.c_str()) == 0 ||
            strcasecmp(c->VersionIndependentProgId().c_str(), progId.c_str()) == 0)
            return c;
    return nullptr;
}

} // namespace controls
