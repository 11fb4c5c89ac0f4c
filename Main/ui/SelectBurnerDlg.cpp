// The burner choice dialog.
#include "SelectBurnerDlg.h"

#include "UiStrings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

void FillBurnerCombo(QComboBox* combo, const std::vector<discengines::BurnerItem>& burners) {
    combo->clear();
    for (const discengines::BurnerItem& item : burners)
        combo->addItem(AppText(item.name), QString::fromStdString(item.id));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

std::string ChosenBurnerDrive(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0)
        return {};
    return combo->currentData().toString().toStdString();
}

CSelectBurnerDlg::CSelectBurnerDlg(IDiscAuthor* engine, QWidget* parent) : QDialog(parent), m_pEngine(engine) {
    setWindowTitle(AppText("Dispositivo grabador"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(AppText("Elija el dispositivo grabador que se utilizará:")));
    m_pCombo = new QComboBox;
    m_pCombo->setMinimumWidth(320);
    layout->addWidget(m_pCombo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(AppText("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(AppText("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectBurnerDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    FillBurnerCombo(m_pCombo, discengines::ReadBurnerItems(m_pEngine.Get()));
}

void CSelectBurnerDlg::accept() {
    m_strDrive = ChosenBurnerDrive(m_pCombo);
    QDialog::accept();
}
