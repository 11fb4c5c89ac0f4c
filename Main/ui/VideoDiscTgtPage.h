// What the video DVD and Blu-ray target pages share: the burn folder's titles in a media list,
// the disc type and fill gauge, the burner, the volume name, the menu designer, burning and image
// creation, each job followed by the progress dialog.
#pragma once

#include "DevicePageWnd.h"

#include "EngineClient.h"
#include "MenuTemplateFile.h"

#include <functional>
#include <string>
#include <vector>

class CExProgressCtrl;
class CFlatButton;
class CMediaListCtrl;
class CMenuDesignerDlg;
class CVideoDiscTgtDev;
class QComboBox;
class QLineEdit;
class QPushButton;

// The menu designer on a video disc target's engine (shared by the DVD and Blu-ray pages): the
// titles go to the engine, the designer runs on a copy of `design`, OK keeps the edited copy.
void RunMenuDesigner(CVideoDiscTgtDev* device, menu::MenuTemplate& design, QWidget* parent,
                     const std::function<bool(CMenuDesignerDlg&)>& run);

class CVideoDiscTgtPage : public CDevicePageWnd {
public:
    // `discTypes`: the combo's items, index = the device's disc type; `sortByDate`: the titles
    // stand oldest first (else in listing order).
    CVideoDiscTgtPage(CQuenlixDoc* doc, CVideoDiscTgtDev* device, const std::vector<const char*>& discTypes,
                      bool sortByDate);
    ~CVideoDiscTgtPage() override;

    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;

    void RefreshList();
    void UpdateFillGauge();
    void FillBurnerCombo();
    void OnBurn();
    void OnCreateIso();
    void OnMenuDesigner();
    void OnDiscTypeChange(int index);
    std::vector<std::string> GetAllFiles() const;
    std::string GetPageVolumeName() const;

    menu::MenuTemplate& Template() { return m_template; }

    // Hooks the tests replace: the progress dialog on the started job (true when it succeeded),
    // the save dialog for the image path (empty for cancel), the designer's modal run.
    std::function<bool(const discengines::EngineJobSlots&)> runProgress;
    std::function<std::string()> chooseIsoPath;
    std::function<bool(CMenuDesignerDlg&)> runDesigner;

    CMediaListCtrl* List() const { return m_pList; }
    QComboBox* DiscType() const { return m_pDiscType; }
    QComboBox* BurnerCombo() const { return m_pBurners; }
    QLineEdit* VolumeEdit() const { return m_pVolume; }
    CExProgressCtrl* Gauge() const { return m_pGauge; }

private:
    void StartJob(const std::string& target, bool image);

    CVideoDiscTgtDev* m_pDevice;
    menu::MenuTemplate m_template{};
    CMediaListCtrl* m_pList;
    QComboBox* m_pDiscType;
    QLineEdit* m_pVolume;
    QComboBox* m_pBurners;
    CExProgressCtrl* m_pGauge;
    CFlatButton* m_pBurn;
    CFlatButton* m_pIso;
    QPushButton* m_pDesigner;
};
