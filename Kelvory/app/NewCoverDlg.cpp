// The New dialog.
#include "NewCoverDlg.h"
#include "DialogButtons.h"

#include "AppArt.h"
#include "QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CNewCoverDlg::CNewCoverDlg(const CTemplateCatalog& templates, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Nuevo"));
    auto* column = new QVBoxLayout(this);
    m_kinds = new QListWidget(this);
    m_kinds->setViewMode(QListView::IconMode);
    m_kinds->setIconSize(QSize(48, 48));
    m_kinds->setMovement(QListView::Static);
    m_kinds->setFixedHeight(100);
    m_kinds->addItem(new QListWidgetItem(kelvory::NewCoverIcon(0), QStringLiteral("Cubierta de CD")));
    m_kinds->addItem(new QListWidgetItem(kelvory::NewCoverIcon(1), QStringLiteral("Cubierta de DVD")));
    m_kinds->setCurrentRow(0);
    column->addWidget(m_kinds);
    column->addWidget(new QLabel(QStringLiteral("Plantilla:"), this));
    m_templates = new QComboBox(this);
    m_templates->addItem(QStringLiteral("Documento vacío"), QString());
    for (const CTemplateCatalog::Entry& e : templates.List())
        m_templates->addItem(kelvory::Q(e.label), QString::fromStdString(e.path));
    // One alphabetical list, the empty document included.
    m_templates->model()->sort(0);
    m_templates->setCurrentIndex(m_templates->findData(QString()));
    column->addWidget(m_templates);
    auto* buttons = kelvory::OkCancelButtons(this);
    connect(m_kinds, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    column->addWidget(buttons);
}

void CNewCoverDlg::accept() {
    m_choice.dvd = m_kinds->currentRow() == 1;
    m_choice.templatePath = m_templates->currentData().toString().toStdString();
    QDialog::accept();
}
