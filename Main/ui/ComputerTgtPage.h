// The computer target's page: the output folder (combo, up button), the file format and its
// profile, "Ajustes..." for the format's settings, and the folder's current content. The
// settings confirmed with OK in the dialog are stored per format and restored when the page is
// first shown.
#pragma once

#include "DevicePageWnd.h"

class CComputerTgtDev;
class CFolderCombo;
class CFlatButton;
class CMediaListCtrl;
class QComboBox;
class QPushButton;

class CComputerTgtPage : public CDevicePageWnd {
public:
    CComputerTgtPage(CQuenlixDoc* doc, CComputerTgtDev* device);

    UINT GetDialogID() const override { return 109; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;

    CMediaListCtrl* List() const { return m_pList; }
    CFolderCombo* Combo() const { return m_pCombo; }
    QComboBox* Formats() const { return m_pFormats; }
    QComboBox* Profiles() const { return m_pProfiles; }
    QPushButton* SettingsButton() const { return m_pSettings; }

private:
    void ShowFolder(const std::string& folder);
    void FillProfiles();

    CComputerTgtDev* m_pDevice;
    CFolderCombo* m_pCombo;
    CFlatButton* m_pUp;
    QComboBox* m_pFormats;
    QComboBox* m_pProfiles;
    QPushButton* m_pSettings;
    CMediaListCtrl* m_pList;
};
