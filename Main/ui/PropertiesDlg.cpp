// File properties dialog.
#include "PropertiesDlg.h"

#include "UiStrings.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CPropertiesDlg::CPropertiesDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(AppText("Propiedades de archivo"));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QTreeWidget;
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels({UiText(222), UiText(265)});
    m_pList->setColumnWidth(0, 200);
    m_pList->setColumnWidth(1, 200);
    layout->addWidget(m_pList);
    auto* ok = new QPushButton(AppText("Aceptar"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(440, 360);
}

void CPropertiesDlg::SetProperty(const std::string& name, const std::string& value) {
    for (auto& p : m_props) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    m_props.emplace_back(name, value);
}

void CPropertiesDlg::showEvent(QShowEvent* e) {
    m_pList->clear();
    for (const auto& [name, value] : m_props)
        new QTreeWidgetItem(m_pList, {QString::fromStdString(name), QString::fromStdString(value)});
    QDialog::showEvent(e);
}
