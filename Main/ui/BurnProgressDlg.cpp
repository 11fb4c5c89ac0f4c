// The burn progress dialog.
#include "BurnProgressDlg.h"

#include "UiStrings.h"

#include "engine/UserInterface.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

CBurnProgressDlg::CBurnProgressDlg(discengines::EngineJobSlots engine, QWidget* parent)
    : QDialog(parent), m_model(std::move(engine)) {
    setWindowTitle(AppText("Proceso de grabación"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(AppText("Tarea actual:")));
    m_pCurrent = new QProgressBar;
    m_pCurrent->setRange(0, 100);
    layout->addWidget(m_pCurrent);
    m_pStatus = new QLabel;
    m_pStatus->setMinimumWidth(320);
    layout->addWidget(m_pStatus);
    layout->addWidget(new QLabel(AppText("Progreso total:")));
    m_pTotal = new QProgressBar;
    m_pTotal->setRange(0, 100);
    layout->addWidget(m_pTotal);
    m_pCancel = new QPushButton(AppText("Cancelar"));
    connect(m_pCancel, &QPushButton::clicked, this, &CBurnProgressDlg::reject);
    layout->addWidget(m_pCancel, 0, Qt::AlignRight);
    showError = [](const std::string& text) { UI().MessageBox(text, MessageIcon::Error); };
}

void CBurnProgressDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_timer.isActive() && !m_model.Ended())
        m_timer.start(100, this);
}

void CBurnProgressDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timer.timerId())
        OnTimer();
    else
        QDialog::timerEvent(e);
}

void CBurnProgressDlg::OnTimer() {
    const BurnProgressModel::Tick tick = m_model.OnTimer();
    m_pTotal->setValue(tick.total);
    m_pCurrent->setValue(tick.current);
    m_pStatus->setText(AppText(tick.status));
    if (!tick.ended)
        return;
    m_timer.stop();
    if (tick.showError && showError)
        showError(tick.message);
    if (m_model.Cancelling())
        QDialog::reject();
    else
        accept();
}

void CBurnProgressDlg::reject() {
    if (m_model.Ended()) {
        QDialog::reject();
        return;
    }
    // The dialog stays until the engine has stopped; the button cannot be pressed twice.
    m_model.RequestCancel();
    m_pCancel->setEnabled(false);
    m_pStatus->setText(AppText(CancellingText()));
}
