// The device pages by device: the computer source and target, the video DVD source, the mobile phone, the iPod and
// iPhone, the handheld console (source and target) and the games console.
#include "DevicePages.h"

#include "AudioCDSrcPage.h"
#include "AudioCDTgtPage.h"
#include "BluRayTgtPage.h"
#include "CellPhoneTgtPage.h"
#include "ComputerSrcPage.h"
#include "ComputerTgtPage.h"
#include "FolderListPage.h"
#include "SonyPS3TgtPage.h"
#include "VideoDVDSrcPage.h"
#include "SlideShowSrcPage.h"
#include "YouTubeSrcPage.h"
#include "VideoDVDTgtPage.h"

#include "devices/AudioCDSrcDev.h"
#include "devices/AudioCDTgtDev.h"
#include "devices/BluRayTgtDev.h"
#include "devices/CellPhoneTgtDev.h"
#include "devices/ComputerSrcDev.h"
#include "devices/ComputerTgtDev.h"
#include "devices/ITunesTgtDev.h"
#include "devices/SonyPS3TgtDev.h"
#include "devices/SonyPSPSrcDev.h"
#include "devices/SonyPSPTgtDev.h"
#include "devices/VideoDVDTgtDev.h"
#include "engine/Notifications.h"
#include "engine/QuenlixDoc.h"

namespace {

const char* const kConsoleHint =
    "Conecte la consola al ordenador con el cable USB y active en ella el modo de conexión USB.";

std::unique_ptr<CDevicePage> ITunesPage(CQuenlixDoc& doc, CITunesTgtDev* dev) {
    FolderListPageSetup s;
    s.dialogId = 360;
    s.heading = "Contenido actual de carpeta destino";
    s.list.checkBoxes = false;
    s.list.showFolders = false;
    s.list.showAudio = true;
    s.folder = [dev] { return dev->GetDeviceFolder(); };
    s.refreshCodes = {NOTIFY_TASK_FINISHED, NOTIFY_TASK_CANCELLED};
    return std::make_unique<CFolderListPage>(&doc, std::move(s));
}

FolderListPageSetup ConsoleSetup(UINT dialogId, std::function<std::string()> folder) {
    FolderListPageSetup s;
    s.dialogId = dialogId;
    s.hint = kConsoleHint;
    s.heading = "Vídeos en dispositivo";
    s.list.showFolders = false;
    s.folder = std::move(folder);
    s.refreshCodes = {NOTIFY_TASK_FINISHED, NOTIFY_TASK_CANCELLED, NOTIFY_DEVICE_ARRIVAL, NOTIFY_DEVICE_REMOVAL,
                      NOTIFY_FILES_CHANGED};
    return s;
}

} // namespace

void AttachDevicePages(CQuenlixDoc& doc) {
    for (const auto& dev : doc.GetDevices()) {
        if (dev->GetPage())
            continue;
        CBaseDevice* d = dev.get();
        if (dynamic_cast<CComputerSrcDev*>(d)) {
            d->SetPage(std::make_unique<CComputerSrcPage>(&doc));
        } else if (auto* dvdSource = dynamic_cast<CVideoDVDSrcDev*>(d)) {
            d->SetPage(std::make_unique<CVideoDVDSrcPage>(&doc, dvdSource));
        } else if (auto* slides = dynamic_cast<CSlideShowSrcDev*>(d)) {
            d->SetPage(std::make_unique<CSlideShowSrcPage>(&doc, slides));
        } else if (auto* online = dynamic_cast<CYouTubeSrcDev*>(d)) {
            d->SetPage(std::make_unique<CYouTubeSrcPage>(&doc, online));
        } else if (auto* tgt = dynamic_cast<CComputerTgtDev*>(d)) {
            d->SetPage(std::make_unique<CComputerTgtPage>(&doc, tgt));
        } else if (auto* phone = dynamic_cast<CCellPhoneTgtDev*>(d)) {
            d->SetPage(std::make_unique<CCellPhoneTgtPage>(&doc, phone));
        } else if (auto* itunes = dynamic_cast<CITunesTgtDev*>(d)) {
            d->SetPage(ITunesPage(doc, itunes));
        } else if (auto* pspSrc = dynamic_cast<CSonyPSPSrcDev*>(d)) {
            // Only a connected console's folder is shown.
            FolderListPageSetup s = ConsoleSetup(356, [pspSrc] {
                return pspSrc->IsAvailable() ? pspSrc->GetDeviceFolder() : std::string();
            });
            s.selection = true;
            d->SetPage(std::make_unique<CFolderListPage>(&doc, std::move(s)));
        } else if (auto* pspTgt = dynamic_cast<CSonyPSPTgtDev*>(d)) {
            FolderListPageSetup s = ConsoleSetup(327, [pspTgt] {
                return pspTgt->IsAvailable() ? pspTgt->GetDeviceFolder() : std::string();
            });
            s.list.checkBoxes = false;
            d->SetPage(std::make_unique<CFolderListPage>(&doc, std::move(s)));
        } else if (auto* ps3 = dynamic_cast<CSonyPS3TgtDev*>(d)) {
            d->SetPage(std::make_unique<CSonyPS3TgtPage>(&doc, ps3));
        } else if (auto* cdTgt = dynamic_cast<CAudioCDTgtDev*>(d)) {
            d->SetPage(std::make_unique<CAudioCDTgtPage>(&doc, cdTgt));
        } else if (auto* dvdTgt = dynamic_cast<CVideoDVDTgtDev*>(d)) {
            d->SetPage(std::make_unique<CVideoDVDTgtPage>(&doc, dvdTgt));
        } else if (auto* bdTgt = dynamic_cast<CBluRayTgtDev*>(d)) {
            d->SetPage(std::make_unique<CBluRayTgtPage>(&doc, bdTgt));
        } else if (auto* cdSrc = dynamic_cast<CAudioCDSrcDev*>(d)) {
            d->SetPage(std::make_unique<CAudioCDSrcPage>(&doc, cdSrc));
        }
    }
}
