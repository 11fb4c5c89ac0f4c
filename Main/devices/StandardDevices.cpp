// The fifteen devices of the document.
#include "devices/StandardDevices.h"

#include "devices/AudioCDSrcDev.h"
#include "devices/AudioCDTgtDev.h"
#include "devices/CellPhoneTgtDev.h"
#include "devices/ComputerSrcDev.h"
#include "devices/ComputerTgtDev.h"
#include "devices/IPhoneTgtDev.h"
#include "devices/IPodTgtDev.h"
#include "devices/PendingDevice.h"
#include "devices/SonyPS3TgtDev.h"
#include "devices/SonyPSPSrcDev.h"
#include "devices/SonyPSPTgtDev.h"
#include "devices/VideoDVDTgtDev.h"

#include "engine/DeviceIds.h"

void MakeStandardDevices(CQuenlixDoc& doc, DeviceList& devices) {
    auto source = [&](UINT name, const GUID& id, int icon) {
        devices.push_back(std::make_unique<CPendingSourceDevice>(&doc, name, id, icon));
    };
    auto target = [&](UINT name, const GUID& id, int icon) {
        devices.push_back(std::make_unique<CPendingTargetDevice>(&doc, name, id, icon));
    };
    devices.push_back(std::make_unique<CComputerSrcDev>(&doc));
    source(198, DEVICEID_VIDEODVD_SOURCE, 353);
    source(243, DEVICEID_ONLINE_SOURCE, 356);
    source(289, DEVICEID_SLIDESHOW_SOURCE, 387);
    devices.push_back(std::make_unique<CAudioCDSrcDev>(&doc));
    devices.push_back(std::make_unique<CSonyPSPSrcDev>(&doc));
    devices.push_back(std::make_unique<CComputerTgtDev>(&doc));
    devices.push_back(std::make_unique<CVideoDVDTgtDev>(&doc));
    target(253, DEVICEID_BLURAY_TARGET, 367);
    devices.push_back(std::make_unique<CAudioCDTgtDev>(&doc));
    devices.push_back(std::make_unique<CCellPhoneTgtDev>(&doc));
    devices.push_back(std::make_unique<CSonyPSPTgtDev>(&doc));
    devices.push_back(std::make_unique<CSonyPS3TgtDev>(&doc));
    devices.push_back(std::make_unique<CIPodTgtDev>(&doc));
    devices.push_back(std::make_unique<CIPhoneTgtDev>(&doc));
}

std::unique_ptr<CQuenlixDoc> CreateQuenlixDoc() {
    return std::make_unique<CQuenlixDoc>(MakeStandardDevices);
}
