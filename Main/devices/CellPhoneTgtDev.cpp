// Mobile phone target device: 3GP output into the chosen folder.
#include "devices/CellPhoneTgtDev.h"

#include "devices/FileOutput.h"

#include "engine/DeviceIds.h"
#include "engine/StringTable.h"

#include "registry/ProfileSettings.h"
#include "system/KnownFolders.h"

namespace {

registry::ProfileSettings Profile() { return registry::ProfileSettings("Castrona", "Sarvodan"); }

} // namespace

CCellPhoneTgtDev::CCellPhoneTgtDev(CQuenlixDoc* doc) : CTargetDevice(doc), m_pHandler(new C3GPTargetHandler) {
    m_strName = LoadStringText(246);
    m_nIcon = 320;
    m_guid = DEVICEID_CELLPHONE_TARGET;
    if (FAILED(sys::GetKnownFolder(CSIDL_MYVIDEO, m_strFolder)))
        m_strFolder.clear();
}

CCellPhoneTgtDev::~CCellPhoneTgtDev() = default;

std::string CCellPhoneTgtDev::RestoreSettings() {
    registry::ProfileSettings profile = Profile();
    std::string folder = profile.GetProfileString(m_strName, "TargetDirectory");
    if (folder.empty() && FAILED(sys::GetKnownFolder(CSIDL_MYVIDEO, folder)))
        folder.clear();
    const int index = int(profile.GetProfileInt(m_strName, "TargetProfile", 0));
    if (index >= 0 && index < m_pHandler->GetProfileCount())
        m_pHandler->SelectProfile(index);
    m_strFolder = folder;
    m_bRestored = true;
    return folder;
}

void CCellPhoneTgtDev::StoreSettings(const std::string& folder, int profileIndex) {
    if (!m_bRestored)
        return;
    registry::ProfileSettings profile = Profile();
    profile.WriteProfileString(m_strName, "TargetDirectory", folder);
    if (profileIndex >= 0 && profileIndex < m_pHandler->GetProfileCount())
        profile.WriteProfileInt(m_strName, "TargetProfile", profileIndex);
}

std::vector<std::string> CCellPhoneTgtDev::GetOutputFolders() const {
    return {m_strFolder, Profile().GetProfileString(m_strName, "TargetDirectory")};
}

HRESULT CCellPhoneTgtDev::PrepareTarget(CSourceDevice*, CTranscodeTask* task) {
    return PrepareFileOutput(m_pHandler.get(), m_strFolder, task);
}

HRESULT CCellPhoneTgtDev::CompleteGraph(CSourceDevice*, CTranscodeTask* task) {
    return CompleteFileOutput(m_pHandler.get(), task);
}
