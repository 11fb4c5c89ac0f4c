// The audio CD target's page: the WAV files of the burn folder as the CD's tracks (in the order
// the folder lists them), the burner, the fill gauge and "Grabar". The chosen burner is handed to
// the engine; the burn is followed by the progress dialog.
#pragma once

#include "DevicePageWnd.h"

#include "EngineClient.h"

#include <functional>
#include <string>
#include <vector>

class CAudioCDTgtDev;
class CExProgressCtrl;
class CFlatButton;
class CMediaListCtrl;
class QComboBox;

class CAudioCDTgtPage : public CDevicePageWnd {
public:
    CAudioCDTgtPage(CQuenlixDoc* doc, CAudioCDTgtDev* device);
    ~CAudioCDTgtPage() override;

    UINT GetDialogID() const override { return 328; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;

    void RefreshList();
    void UpdateFillGauge();
    void FillBurnerCombo();
    void OnBurn();
    // The media list's files in list order.
    std::vector<std::string> GetAllFiles() const;

    // Runs the progress dialog on the started job (tests replace it); true when it succeeded.
    std::function<bool(const discengines::EngineJobSlots&)> runProgress;

    CMediaListCtrl* List() const { return m_pList; }
    QComboBox* BurnerCombo() const { return m_pBurners; }
    CExProgressCtrl* Gauge() const { return m_pGauge; }

private:
    CAudioCDTgtDev* m_pDevice;
    CMediaListCtrl* m_pList;
    QComboBox* m_pBurners;
    CExProgressCtrl* m_pGauge;
    CFlatButton* m_pBurn;
};

// The text shown on Burn when the disc engine is missing.
std::string DiscEngineMissingText();
