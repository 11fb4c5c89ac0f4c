// The video DVD source's page: "Unidad de DVD:" with the drive list over the disc's titles, each
// a picture and a four-line caption that the user checks for transfer. A double click or
// "Mostrar propiedades..." opens the title properties dialog. A device arrival or removal while
// the dialog is open is served when the dialog has closed, so the dialog never works on a title
// that a re-read deleted.
#pragma once

#include "DevicePageWnd.h"

#include "devices/VideoDVDSrcDev.h"

#include <QPoint>

#include <functional>

class QComboBox;
class QLabel;
class CMediaListCtrl;
class CTitlePropertiesDlg;

class CVideoDVDSrcPage : public CDevicePageWnd, public IDvdTitleChecks {
public:
    CVideoDVDSrcPage(CQuenlixDoc* doc, CVideoDVDSrcDev* device);

    UINT GetDialogID() const override { return 107; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;

    std::vector<int> CollectCheckedTitles() override;
    void ClearTitleChecks() override;

    void RefreshDrives();
    void RefreshTitles();
    void ShowTitleProperties();
    // The drive chosen in the combo.
    void OnDriveChosen(int index);

    CMediaListCtrl* List() const { return m_pList; }
    QComboBox* DriveCombo() const { return m_pDrives; }
    // Runs the dialog (tests replace it to act while it is open); the result as QDialog gives it.
    std::function<int(CTitlePropertiesDlg&)> runDialog;

private:
    void ShowContextMenu(const QPoint& globalPos);
    void ReadDisc();

    CVideoDVDSrcDev* m_pDevice;
    QLabel* m_pHeading;
    QLabel* m_pDriveLabel;
    QComboBox* m_pDrives;
    CMediaListCtrl* m_pList;
    bool m_bDialogOpen = false;
    bool m_bRereadPending = false;
};
