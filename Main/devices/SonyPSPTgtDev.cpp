// Handheld console target device.
#include "devices/SonyPSPTgtDev.h"

#include "devices/ConsoleScan.h"
#include "devices/FileOutput.h"

#include "engine/DeviceIds.h"
#include "engine/Notifications.h"
#include "engine/StringTable.h"
#include "engine/TranscodeTask.h"

#include <sys/stat.h>

CSonyPSPTgtDev::CSonyPSPTgtDev(CQuenlixDoc* doc)
    : CTargetDevice(doc), m_pVideoHandler(new CMPEG4TargetHandler), m_pAudioHandler(new CWaveTargetHandler) {
    if (m_pVideoHandler->GetProfileCount() > 1)
        m_pVideoHandler->SelectProfile(1);
    m_strName = LoadStringText(220);
    m_guid = DEVICEID_HANDHELD_TARGET;
    m_nIcon = 340;
    Scan();
}

CSonyPSPTgtDev::~CSonyPSPTgtDev() = default;

void CSonyPSPTgtDev::OnAppNotify(UINT code, LPARAM) {
    if (code == NOTIFY_DEVICE_ARRIVAL || code == NOTIFY_DEVICE_REMOVAL)
        Scan();
}

void CSonyPSPTgtDev::Scan() {
    if (auto found = FindHandheldConsole(ConsoleMountCandidates())) {
        m_strVideoFolder = found->video;
        m_strMusicFolder = found->music;
        m_bConnected = true;
    } else {
        m_bConnected = false;
    }
}

HRESULT CSonyPSPTgtDev::PrepareTarget(CSourceDevice*, CTranscodeTask* task) {
    // A console that went away since the transfer was queued: the task fails here.
    if (!m_bConnected || !task)
        return E_FAIL;
    const bool audio = task->IsAudioOnly();
    m_pChosen = audio ? static_cast<CTargetHandler*>(m_pAudioHandler.get()) : m_pVideoHandler.get();
    const std::string& folder = audio ? m_strMusicFolder : m_strVideoFolder;
    // The console's folders need not exist yet.
    mkdir(folder.c_str(), 0777);
    return PrepareFileOutput(m_pChosen, folder, task);
}

HRESULT CSonyPSPTgtDev::CompleteGraph(CSourceDevice*, CTranscodeTask* task) {
    return CompleteFileOutput(m_pChosen, task);
}
