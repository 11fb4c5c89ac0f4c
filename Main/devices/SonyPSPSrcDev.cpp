// Handheld console source device.
#include "devices/SonyPSPSrcDev.h"

#include "devices/ConsoleScan.h"

#include "engine/DeviceIds.h"
#include "engine/Notifications.h"
#include "engine/StringTable.h"

CSonyPSPSrcDev::CSonyPSPSrcDev(CQuenlixDoc* doc) : CSourceDevice(doc) {
    m_strName = LoadStringText(220);
    m_guid = DEVICEID_HANDHELD_SOURCE;
    m_nIcon = 340;
    Scan();
}

void CSonyPSPSrcDev::OnAppNotify(UINT code, LPARAM) {
    if (code == NOTIFY_DEVICE_ARRIVAL || code == NOTIFY_DEVICE_REMOVAL)
        Scan();
}

void CSonyPSPSrcDev::Scan() {
    if (auto found = FindHandheldConsole(ConsoleMountCandidates())) {
        m_strVideoFolder = found->video;
        m_bConnected = true;
    } else {
        m_bConnected = false;
    }
}
