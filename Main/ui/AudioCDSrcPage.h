// The audio CD source's page: the CD drives (optical drives and emulated CUE images), the audio
// tracks of the disc in the chosen drive with check boxes, and a double click that plays a track
// in the suite's player.
#pragma once

#include "DevicePageWnd.h"

#include <vector>

class CAudioCDSrcDev;
class CMediaListCtrl;
class QComboBox;

class CAudioCDSrcPage : public CDevicePageWnd {
public:
    CAudioCDSrcPage(CQuenlixDoc* doc, CAudioCDSrcDev* device);
    ~CAudioCDSrcPage() override;

    UINT GetDialogID() const override { return 394; }
    void OnFirstShow() override;
    void OnAppNotify(UINT code, LPARAM param) override;

    void RefreshDrives();
    void RefreshTracks();
    void PlayTrack(int row);
    // The ticked rows; with none ticked the list's question, then the selected rows.
    std::vector<int> CheckedRows();

    CMediaListCtrl* List() const { return m_pList; }
    QComboBox* DriveCombo() const { return m_pDrives; }

private:
    void Reload();

    CAudioCDSrcDev* m_pDevice;
    CMediaListCtrl* m_pList;
    QComboBox* m_pDrives;
};

// The text shown when the player is not installed.
std::string PlayerMissingText();
