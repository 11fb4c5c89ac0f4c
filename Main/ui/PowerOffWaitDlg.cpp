// Power-off wait with countdown.
#include "PowerOffWaitDlg.h"

#include "UiStrings.h"

#include "engine/QuenlixDoc.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPowerOffWaitDlg::CPowerOffWaitDlg(CQuenlixDoc& doc, int seconds, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_nHalfSecondsLeft(seconds * 2) {
    setWindowTitle(AppText("Esperando"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(AppText("Esperando a que se realicen todas las tareas antes de apagar el ordenador..."));
    text->setWordWrap(true);
    layout->addWidget(text);
    m_pCountdown = new QLabel;
    layout->addWidget(m_pCountdown);
    auto* cancel = new QPushButton(AppText("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
}

void CPowerOffWaitDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_timer.isActive())
        m_timer.start(500, this);
}

void CPowerOffWaitDlg::timerEvent(QTimerEvent*) {
    Tick();
}

void CPowerOffWaitDlg::Tick() {
    if (!m_bCounting) {
        if (!m_doc.IsIdle())
            return;
        m_bCounting = true;
    }
    if (m_nHalfSecondsLeft <= 0) {
        m_timer.stop();
        ShutdownComputer();
        accept();
        return;
    }
    m_pCountdown->setText(AppText("El ordenador se apagará dentro de " + std::to_string((m_nHalfSecondsLeft + 1) / 2) +
                                  " segundos."));
    --m_nHalfSecondsLeft;
}
