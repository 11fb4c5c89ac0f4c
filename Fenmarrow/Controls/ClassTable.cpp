// The twelve classes. The multitrack view, the rack and strip page, the media browser list and the
// curve editor are listed with their identities; their factories answer CLASS_E_CLASSNOTAVAILABLE
// until those classes are built.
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

#include <strings.h>

namespace controls {
namespace {

ax::ClassDesc Pending(const char* name, const char* clsid, const char* progId, const char* dual, const char* dualIid,
                      const char* events, const char* eventIid, bool control = true) {
    ax::ClassDesc d;
    d.className = name;
    d.clsid = *core::GuidFromString(clsid);
    d.progId = progId;
    d.dualName = dual;
    d.dualIid = *dualIid ? *core::GuidFromString(dualIid) : IID{};
    d.eventName = events;
    d.eventIid = *eventIid ? *core::GuidFromString(eventIid) : IID{};
    d.isControl = control;
    return d; // no factory yet
}

const ax::ClassDesc& AudioStripPage() {
    static const ax::ClassDesc d = Pending("CAudioStripPage", "E4C5E8A4-7827-471B-AC7D-89A7868C94FE",
                                           "Multitrack.AudioStripPage.1", "", "", "", "", false);
    return d;
}
const ax::ClassDesc& RackCtrl() {
    static const ax::ClassDesc d = Pending("CRackCtrl", "5A072368-F991-4CDA-B6F3-B9399CE71D24", "Multitrack.RackCtrl.1",
                                           "IRackCtrl", "3218B2FD-CB5F-4FE1-ACD6-78A0DCAE0A2F", "", "");
    return d;
}

} // namespace

std::span<const ax::ClassDesc* const> Classes() {
    static const ax::ClassDesc* const table[] = {
        &AudioStripPage(),       &CLevelMeter::Class(),   &CKnobCtrl::Class(),     &CAxisCtrl::Class(),
        &CMultitrackCtrl::Class(),     &CCurveCtrl::Class(),          &CExButton::Class(),     &CExSliderCtrl::Class(),
        &CHeaderCtrl::Class(),   &CMediaListCtrl::Class(),      &RackCtrl(),             &CTimeLineCtrl::Class(),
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
