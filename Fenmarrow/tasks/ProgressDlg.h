// CProgressDlg: the modal "Espere" dialog (label 1048, progress bar 1047, "Cancelar") that runs a
// CProgressWork on a 100 ms timer: task mode (an IAudioTask), export mode (the mapper's export) or
// graph mode (a running media graph and its time grabber). DoModal ends with IDOK when the work
// finished, IDCANCEL when the user cancelled (button or Escape) and IDABORT when the work failed
// (Failure() tells why); the caller deletes partial output and reports the failure.
#pragma once

#include "ProgressWork.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace fenmarrow {

class CProgressDlg : public QDialog {
public:
    CProgressDlg(IAudioTask* task, QWidget* parent);
    CProgressDlg(IDESMapper* mapper, QWidget* parent);
    CProgressDlg(IGraphBuilder* graph, ITimeGrabber* grabber, QWidget* parent);
    ~CProgressDlg() override;

    // Shows the dialog until the work ends or is cancelled: IDOK, IDCANCEL or IDABORT.
    int DoModal();
    HRESULT Failure() const { return work_.Failure(); }
    const CProgressWork& Work() const { return work_; }

    static constexpr int kTimerMs = 100;

    void reject() override; // Cancel and Escape

protected:
    void showEvent(QShowEvent*) override;

private:
    void Build();
    void OnTick();
    void ShowPercent();

    CProgressWork work_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QTimer* timer_ = nullptr;
    bool opened_ = false;
};

} // namespace fenmarrow
