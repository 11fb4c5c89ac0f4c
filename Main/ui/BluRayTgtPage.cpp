// Blu-ray target page.
#include "BluRayTgtPage.h"

#include "devices/BluRayTgtDev.h"

CBluRayTgtPage::CBluRayTgtPage(CQuenlixDoc* doc, CBluRayTgtDev* device)
    : CVideoDiscTgtPage(doc, device,
                        {"Disco Blu-Ray", "DVD Capa Simple DVD-5 (AVCHD)", "DVD Doble Capa DVD-9 (AVCHD)"}, false) {}
