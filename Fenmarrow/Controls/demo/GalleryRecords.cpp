// Initialisation-data records of the gallery's other controls.
#include "GalleryRecords.h"

#include "classes/ExButton.h"
#include "classes/ExSliderCtrl.h"
#include "classes/HeaderCtrl.h"
#include "classes/PutByName.h"
#include "classes/TimeLineCtrl.h"


namespace gallery {
namespace {

using namespace controls;

using Setter = std::function<void(IDispatch*)>;

Placed Make(REFCLSID clsid, const std::function<HRESULT(REFIID, void**)>& create, uint16_t id, QRect where,
            const Setter& set) {
    return Placed{clsid, where, SetUpRecord(create, id, set)};
}

} // namespace

std::vector<Placed> Others() {
    std::vector<Placed> out;
    out.push_back(Make(CLSID_HeaderCtrl, CHeaderCtrl::Class().create, 301, QRect(0, 0, 720, 59),
                       [](IDispatch* d) { PutText(d, u"HeaderTitle", u"Biblioteca"); }));
    out.push_back(Make(CLSID_TimeLineCtrl, CTimeLineCtrl::Class().create, 302, QRect(10, 160, 700, 30),
                       [](IDispatch* d) {
                           PutInt(d, u"Begin", 0), PutInt(d, u"End", 100000000), PutInt(d, u"UnitsPerSec", 10000000);
                       }));
    out.push_back(Make(CLSID_ExSliderCtrl, CExSliderCtrl::Class().create, 303, QRect(20, 210, 360, 50),
                       [](IDispatch* d) {
                           PutInt(d, u"Min", -100), PutInt(d, u"Max", 0), PutInt(d, u"Position", -25);
                           PutText(d, u"UnitName", u"dB"), PutBool(d, u"MinIsInfinity", true);
                       }));
    out.push_back(Make(CLSID_ExSliderCtrl, CExSliderCtrl::Class().create, 304, QRect(620, 200, 80, 190),
                       [](IDispatch* d) {
                           PutBool(d, u"Horizontal", false), PutInt(d, u"Min", 0), PutInt(d, u"Max", 100);
                           PutInt(d, u"Position", 70);
                       }));
    const char16_t* labels[2] = {u"Importar", u"Exportar"};
    for (int set = 0; set < 2; ++set)
        out.push_back(Make(CLSID_ExButton, CExButton::Class().create, uint16_t(305 + set),
                           QRect(20 + set * 170, 290, 150, 40), [set, labels](IDispatch* d) {
                               PutText(d, u"LabelText", labels[set]), PutInt(d, u"Mode", 0);
                               PutInt(d, u"ColorSet", set), PutBool(d, u"Enabled", true);
                           }));
    out.push_back(Make(CLSID_ExButton, CExButton::Class().create, 307, QRect(360, 290, 150, 40), [](IDispatch* d) {
        PutText(d, u"LabelText", u"Desactivado"), PutInt(d, u"Mode", 0), PutInt(d, u"ColorSet", 0);
        PutBool(d, u"Enabled", false);
    }));
    return out;
}

} // namespace gallery
