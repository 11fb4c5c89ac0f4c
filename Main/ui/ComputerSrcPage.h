// The computer source's page: "Carpeta origen:" with the folder combo and the up button over a
// media list that also shows audio files. The checked files are the transfer's selection.
#pragma once

#include "DevicePageWnd.h"

class CFolderCombo;
class CFlatButton;
class CMediaListCtrl;

class CComputerSrcPage : public CDevicePageWnd {
public:
    explicit CComputerSrcPage(CQuenlixDoc* doc);

    UINT GetDialogID() const override { return 110; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;
    void GetSelectedFiles(std::vector<std::string>& files) override;
    void ClearSelection() override;

    CMediaListCtrl* List() const { return m_pList; }
    CFolderCombo* Combo() const { return m_pCombo; }
    CFlatButton* UpButton() const { return m_pUp; }

private:
    CFolderCombo* m_pCombo;
    CFlatButton* m_pUp;
    CMediaListCtrl* m_pList;
};
