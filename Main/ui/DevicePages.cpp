// The device pages by device: the computer source and target.
#include "DevicePages.h"

#include "ComputerSrcPage.h"
#include "ComputerTgtPage.h"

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
    }
}
