// CNewCoverDlg: the New dialog: a CD or DVD cover ("Cubierta de CD", "Cubierta de DVD") and an
// optional template ("Documento vacío" or one entry per template, each keeping its file path).
// Closed any way, it holds a choice: cancelling leaves CD without template.
#pragma once

#include "KelvoryDoc.h"

#include <QDialog>

class QComboBox;
class QListWidget;

class CNewCoverDlg : public QDialog {
public:
    explicit CNewCoverDlg(const CTemplateCatalog& templates, QWidget* parent = nullptr);
    void accept() override;
    const CKelvoryDoc::NewCoverChoice& Choice() const { return m_choice; }

    QListWidget* KindList() const { return m_kinds; }
    QComboBox* TemplateList() const { return m_templates; }

private:
    CKelvoryDoc::NewCoverChoice m_choice;
    QListWidget* m_kinds;
    QComboBox* m_templates;
};
