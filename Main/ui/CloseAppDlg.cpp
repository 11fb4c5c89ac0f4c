// Close-with-active-tasks dialog.
#include "CloseAppDlg.h"

#include "UiStrings.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CCloseAppDlg::CCloseAppDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AppText("Cerrar §APPNAME§"));
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(AppText("Hay tareas de transferencia activas. ¿Desea cerrar §APPNAME§ y cancelar "
                                        "las tareas activas?"));
    question->setWordWrap(true);
    layout->addWidget(question);
    m_pYes = new QRadioButton(AppText("Sí"));
    m_pNo = new QRadioButton(AppText("No"));
    m_pPowerOff = new QRadioButton(AppText("No, apagar el ordenador cuando se terminen las tareas"));
    layout->addWidget(m_pYes);
    layout->addWidget(m_pNo);
    layout->addWidget(m_pPowerOff);
    m_pNo->setChecked(true);
    auto* ok = new QPushButton(AppText("Aceptar"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

QRadioButton* CCloseAppDlg::Button(int id) const {
    return id == IDC_CLOSE_YES ? m_pYes : id == IDC_CLOSE_POWEROFF ? m_pPowerOff : m_pNo;
}

void CCloseAppDlg::accept() {
    if (m_pPowerOff->isChecked())
        m_nResult = IDC_CLOSE_POWEROFF;
    if (m_pYes->isChecked())
        m_nResult = IDC_CLOSE_YES;
    if (m_pNo->isChecked())
        m_nResult = IDC_CLOSE_NO;
    QDialog::accept();
}
