// The fifteen devices of the document.
#include "devices/StandardDevices.h"

#include "devices/AudioCDSrcDev.h"
#include "devices/AudioCDTgtDev.h"
#include "devices/BluRayTgtDev.h"
#include "devices/CellPhoneTgtDev.h"
#include "devices/ComputerSrcDev.h"
#include "devices/ComputerTgtDev.h"
#include "devices/IPhoneTgtDev.h"
#include "devices/IPodTgtDev.h"
#include "devices/SlideShowSrcDev.h"
#include "devices/SonyPS3TgtDev.h"
#include "devices/SonyPSPSrcDev.h"
#include "devices/SonyPSPTgtDev.h"
#include "devices/VideoDVDSrcDev.h"
#include "devices/YouTubeSrcDev.h"
#include "devices/VideoDVDTgtDev.h"

#include "engine/DeviceIds.h"

void MakeStandardDevices(CQuenlixDoc& doc, DeviceList& devices) {
    devices.push_back(std::make_unique<CComputerSrcDev>(&doc));
    devices.push_back(std::make_unique<CVideoDVDSrcDev>(&doc));
    devices.push_back(std::make_unique<CYouTubeSrcDev>(&doc));
    devices.push_back(std::make_unique<CSlideShowSrcDev>(&doc));
    devices.push_back(std::make_unique<CAudioCDSrcDev>(&doc));
    devices.push_back(std::make_unique<CSonyPSPSrcDev>(&doc));
    devices.push_back(std::make_unique<CComputerTgtDev>(&doc));
    devices.push_back(std::make_unique<CVideoDVDTgtDev>(&doc));
    devices.push_back(std::make_unique<CBluRayTgtDev>(&doc));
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
