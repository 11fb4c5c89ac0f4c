// The device pages by device: the computer source and target and the mobile phone.
#include "DevicePages.h"

#include "CellPhoneTgtPage.h"
#include "ComputerSrcPage.h"
#include "ComputerTgtPage.h"

#include "devices/CellPhoneTgtDev.h"
#include "devices/ComputerSrcDev.h"
#include "devices/ComputerTgtDev.h"
#include "engine/QuenlixDoc.h"

void AttachDevicePages(CQuenlixDoc& doc) {
    for (const auto& dev : doc.GetDevices()) {
        if (dev->GetPage())
            continue;
        if (dynamic_cast<CComputerSrcDev*>(dev.get()))
            dev->SetPage(std::make_unique<CComputerSrcPage>(&doc));
        else if (auto* tgt = dynamic_cast<CComputerTgtDev*>(dev.get()))
            dev->SetPage(std::make_unique<CComputerTgtPage>(&doc, tgt));
        else if (auto* phone = dynamic_cast<CCellPhoneTgtDev*>(dev.get()))
            dev->SetPage(std::make_unique<CCellPhoneTgtPage>(&doc, phone));
    }
}
