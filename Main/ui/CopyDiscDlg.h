// "Copiar disco": copies a video DVD (a drive entry of the video DVD source) into the staging
// folder of the video DVD target's burn folder and burns it without authoring on a burner of the
// target's engine. One bar shows the copy as its first half and the burn as its second; the
// timer steps the run (CDiscCopyRun) every 100 ms, so the window never blocks. Cancel stops the
// copy at its next chunk or cancels the burn, shows "Cancelando..." and closes once the work has
// ended.
#pragma once

#include "DiscCopyRun.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CQuenlixDoc;
class CVideoDVDSrcDev;
class CVideoDVDTgtDev;
class QComboBox;
class QProgressBar;
class QPushButton;

class CCopyDiscDlg : public QDialog {
public:
    // `drives`: the target drive's control (the system's when null).
    CCopyDiscDlg(CVideoDVDSrcDev* source, CVideoDVDTgtDev* target, QWidget* parent = nullptr,
                 std::unique_ptr<disccopy::IDriveControl> drives = nullptr);
    ~CCopyDiscDlg() override;

    static constexpr UINT kDialogId = 380;

    void OnStart();
    void OnCancel();
    void OnTimer();
    void reject() override { OnCancel(); }

    // Hooks the tests replace: message 286 (true for OK) and the failure messages.
    std::function<bool(const std::string&)> askBlankDisc;
    std::function<void(const std::string&)> showError;

    QComboBox* SourceCombo() const { return m_pSource; }
    QComboBox* TargetCombo() const { return m_pTarget; }
    QProgressBar* Bar() const { return m_pBar; }
    QPushButton* StartButton() const { return m_pStart; }
    QPushButton* CancelButton() const { return m_pCancel; }
    const disccopy::CDiscCopyRun* Run() const { return m_run ? &*m_run : nullptr; }

private:
    void Finish();

    CVideoDVDSrcDev* m_pSourceDev;
    CVideoDVDTgtDev* m_pTargetDev;
    std::unique_ptr<disccopy::IDriveControl> m_pDrives;
    std::optional<disccopy::CDiscCopyRun> m_run;
    QTimer m_timer;
    QComboBox* m_pSource;
    QComboBox* m_pTarget;
    QProgressBar* m_pBar;
    QPushButton* m_pStart;
    QPushButton* m_pCancel;
};

// The document's command "Copiar DVD de vídeo...": the dialog on the video DVD source and target.
void OnCopyVideoDvd(QWidget* parent, CQuenlixDoc& doc);
