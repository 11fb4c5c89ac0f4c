// The games console's page: the target folder on the computer (combo, up button) and the
// videos in it. The device's folder always follows the folder shown.
#pragma once

#include "DevicePageWnd.h"

class CSonyPS3TgtDev;
class CFolderCombo;
class CFlatButton;
class CMediaListCtrl;

class CSonyPS3TgtPage : public CDevicePageWnd {
public:
    CSonyPS3TgtPage(CQuenlixDoc* doc, CSonyPS3TgtDev* device);

    UINT GetDialogID() const override { return 382; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;

    CMediaListCtrl* List() const { return m_pList; }
    CFolderCombo* Combo() const { return m_pCombo; }

private:
    CSonyPS3TgtDev* m_pDevice;
    CFolderCombo* m_pCombo;
    CFlatButton* m_pUp;
    CMediaListCtrl* m_pList;
};
