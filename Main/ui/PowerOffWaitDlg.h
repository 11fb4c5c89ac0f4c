// The wait shown while the computer is to be powered off: it waits until every transfer is
// done, then counts down visibly and asks the session manager to power off. "Cancelar" stops it
// at any time; nothing is powered off then.
#pragma once

#include <QBasicTimer>
#include <QDialog>

class CQuenlixDoc;
class QLabel;

class CPowerOffWaitDlg : public QDialog {
public:
    CPowerOffWaitDlg(CQuenlixDoc& doc, int countdownSeconds, QWidget* parent);
    // One half-second step (public for tests). Accepted once the power-off was requested.
    void Tick();
    QLabel* CountdownLabel() const { return m_pCountdown; }

protected:
    void timerEvent(QTimerEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    CQuenlixDoc& m_doc;
    int m_nHalfSecondsLeft;
    bool m_bCounting = false;
    QBasicTimer m_timer;
    QLabel* m_pCountdown;
};
