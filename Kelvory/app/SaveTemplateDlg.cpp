// The save-template dialog.
#include "SaveTemplateDlg.h"
#include "DialogButtons.h"

#include "QtText.h"
#include "TemplateCatalog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

CSaveTemplateDlg::CSaveTemplateDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Guardar plantilla de usuario"));
    auto* form = new QFormLayout(this);
    m_edit = new QLineEdit(this);
    form->addRow(QStringLiteral("Nombre de plantilla:"), m_edit);
    auto* buttons = kelvory::OkCancelButtons(this);
    form->addRow(buttons);
}

void CSaveTemplateDlg::accept() {
    const std::u16string name = kelvory::U(m_edit->text());
    if (!CTemplateCatalog::IsValidName(name)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("El nombre de plantilla no es válido: no puede estar vacío ni "
                                            "contener \"/\", \"\\\" o \"..\"."));
        return;
    }
    m_strName = name;
    QDialog::accept();
}
