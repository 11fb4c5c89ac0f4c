// Games console target device.
#include "devices/SonyPS3TgtDev.h"

#include "devices/FileOutput.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"

#include "registry/ProfileSettings.h"
#include "system/KnownFolders.h"

namespace {

registry::ProfileSettings Profile() { return registry::ProfileSettings("Castrona", "Sarvodan"); }

} // namespace

CSonyPS3TgtDev::CSonyPS3TgtDev(CQuenlixDoc* doc) : CTargetDevice(doc), m_pHandler(new CMPEG4TargetHandler) {
    if (m_pHandler->GetProfileCount() > 5)
        m_pHandler->SelectProfile(5);
    m_strName = LoadStringText(287);
    m_guid = DEVICEID_CONSOLE_TARGET;
    m_nIcon = 382;
    std::string videos;
    if (FAILED(sys::GetKnownFolder(CSIDL_MYVIDEO, videos)))
        videos.clear();
    m_strFolder = Profile().GetProfileString(m_strName, "TargetDirectory", videos);
}

CSonyPS3TgtDev::~CSonyPS3TgtDev() {
    Profile().WriteProfileString(m_strName, "TargetDirectory", m_strFolder);
}

HRESULT CSonyPS3TgtDev::PrepareTarget(CSourceDevice*, CTranscodeTask* task) {
    return PrepareFileOutput(m_pHandler.get(), m_strFolder, task);
}

HRESULT CSonyPS3TgtDev::CompleteGraph(CSourceDevice*, CTranscodeTask* task) {
    return CompleteFileOutput(m_pHandler.get(), task);
}
