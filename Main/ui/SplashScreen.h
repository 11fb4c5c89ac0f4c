// The about box, which also serves as the start-up splash (no frame, closes itself after 1.5 s).
#pragma once

#include <QBasicTimer>
#include <QDialog>

class QLabel;

class CSplashScreen : public QDialog {
public:
    CSplashScreen(bool splash, QWidget* parent = nullptr);
    QLabel* VersionLabel() const { return m_pVersion; }
    // Closes the splash after `ms`.
    void StartCloseTimer(int ms) { m_timer.start(ms, this); }

protected:
    void timerEvent(QTimerEvent*) override;

private:
    QLabel* m_pVersion;
    QBasicTimer m_timer;
};

// "Versión %d.%d.%d (build %d)" and the rights notice, from the program's version numbers.
QString VersionText(int major, int minor, int patch, int build);
