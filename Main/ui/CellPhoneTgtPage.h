// The mobile phone's page: a hint to connect the phone, the target folder (combo, up button),
// the videos already in it and the 3GP profile. The folder and the profile are restored when the
// page is first shown and stored as soon as the user changes them; a page never shown stores
// nothing, and the stored folder stays until the user goes to another one.
#pragma once

#include "DevicePageWnd.h"

#include <string>

class CCellPhoneTgtDev;
class CFolderCombo;
class CFlatButton;
class CMediaListCtrl;
class QComboBox;

class CCellPhoneTgtPage : public CDevicePageWnd {
public:
    CCellPhoneTgtPage(CQuenlixDoc* doc, CCellPhoneTgtDev* device);

    UINT GetDialogID() const override { return 361; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;

    CMediaListCtrl* List() const { return m_pList; }
    CFolderCombo* Combo() const { return m_pCombo; }
    QComboBox* Profiles() const { return m_pProfiles; }

private:
    // The user went to another folder.
    void Navigated(const std::string& folder);
    void Store();

    CCellPhoneTgtDev* m_pDevice;
    CFolderCombo* m_pCombo;
    CFlatButton* m_pUp;
    CMediaListCtrl* m_pList;
    QComboBox* m_pProfiles;
    std::string m_storedFolder;
};
