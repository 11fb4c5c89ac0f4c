// Setup wizard dialog.
#include "SetupWizard.h"

#include "AlphaBitmap.h"
#include "UiStrings.h"

#include "registry/ProfileSettings.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

const CSetupWizardRow kSetupWizardRows[5] = {
    {340, 247, 220}, {319, 249, 245}, {371, 250, 261}, {320, 251, 246}, {382, 288, 287},
};

CSetupWizard::CSetupWizard(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AppText("Asistente de configuración"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(AppText("Bienvenido a §APPNAME§. Seleccione los dispositivos que tenga de la lista "
                                     "siguiente y elija el sistema de vídeo que va a utilizar (estándar de "
                                     "televisión europeo o americano)."));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    m_pList = new QListWidget;
    m_pList->setIconSize(QSize(48, 48));
    // The device descriptions wrap inside the list, which never scrolls sideways.
    m_pList->setWordWrap(true);
    m_pList->setTextElideMode(Qt::ElideNone);
    m_pList->setResizeMode(QListView::Adjust);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const CSetupWizardRow& row : kSetupWizardRows) {
        CAlphaBitmap icon;
        icon.LoadFromResource(row.icon);
        auto* item = new QListWidgetItem(QPixmap::fromImage(icon.Image()), UiText(row.text), m_pList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool shown = profile.GetProfileInt("Devices", UiText(row.name).toStdString(), 1) != 0;
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(m_pList);
    auto* group = new QGroupBox(AppText("Ajustes del sistema de vídeo"));
    auto* g = new QVBoxLayout(group);
    m_pPal = new QRadioButton(AppText("Vídeo PAL (estándar de televisión europeo)"));
    m_pNtsc = new QRadioButton(AppText("Vídeo NTSC (estándar de televisión americano)"));
    g->addWidget(m_pPal);
    g->addWidget(m_pNtsc);
    layout->addWidget(group);
    (profile.GetProfileString("Devices", "Video System", "PAL") == "NTSC" ? m_pNtsc : m_pPal)->setChecked(true);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(AppText("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(AppText("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 520);
}

void CSetupWizard::accept() {
    registry::ProfileSettings profile("Castrona", "Sarvodan");
    for (int i = 0; i < m_pList->count(); ++i) {
        const bool checked = m_pList->item(i)->checkState() == Qt::Checked;
        profile.WriteProfileInt("Devices", UiText(kSetupWizardRows[i].name).toStdString(), checked ? 1 : 0);
    }
    profile.WriteProfileString("Devices", "Video System", m_pPal->isChecked() ? "PAL" : "NTSC");
    QDialog::accept();
}
