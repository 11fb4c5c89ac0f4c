// "Proceso de grabación": follows one engine job until it ends, with the total and the current
// task's bars and the status text; a failure is shown in a message box with the error icon.
// Cancel asks the engine to stop and waits, still polling, until the engine reports done.
#pragma once

#include "BurnProgressModel.h"

#include <QBasicTimer>
#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class CBurnProgressDlg : public QDialog {
public:
    CBurnProgressDlg(discengines::EngineJobSlots engine, QWidget* parent = nullptr);

    // After exec: true when the job ended without failure and without a cancel.
    bool Succeeded() const { return m_model.Succeeded(); }
    // One 100 ms step (public for tests).
    void OnTimer();
    // How a failure is shown (tests replace it); the error message box by default.
    std::function<void(const std::string&)> showError;

    QProgressBar* TotalBar() const { return m_pTotal; }
    QProgressBar* CurrentBar() const { return m_pCurrent; }
    QLabel* StatusText() const { return m_pStatus; }
    void reject() override; // the Cancel button and Escape

protected:
    void showEvent(QShowEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    BurnProgressModel m_model;
    QBasicTimer m_timer;
    QProgressBar* m_pCurrent;
    QLabel* m_pStatus;
    QProgressBar* m_pTotal;
    QPushButton* m_pCancel;
};
