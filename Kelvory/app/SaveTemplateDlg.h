// CSaveTemplateDlg: "Guardar plantilla de usuario": the name of the template to save. OK is
// taken only for a usable name (not empty, no folder separators, not ".."); the document checks
// it again and asks before replacing an existing template.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class CSaveTemplateDlg : public QDialog {
public:
    explicit CSaveTemplateDlg(QWidget* parent = nullptr);
    std::u16string m_strName;
    void accept() override;
    QLineEdit* NameEdit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};
