// Missing-component notice.
#include "MissingComponentDlg.h"

#include "HyperLink.h"
#include "UiStrings.h"

#include "engine/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CMissingComponentDlg::CMissingComponentDlg(const std::string& message, const std::string& link, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromStdString(GetAppName()));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(AppText(message));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    layout->addLayout(row);
    m_pLink = new CHyperLink;
    m_pLink->SetTarget(link);
    layout->addWidget(m_pLink);
    auto* ok = new QPushButton(AppText("Aceptar"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
