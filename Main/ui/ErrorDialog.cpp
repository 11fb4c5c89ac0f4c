// Modeless error box.
#include "ErrorDialog.h"

#include "engine/StringTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
int g_open = 0;
}

CErrorDialog::CErrorDialog(const std::string& text, QWidget* parent) : QDialog(parent) {
    ++g_open;
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QString::fromStdString(GetAppName()));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* edit = new QTextEdit;
    edit->setReadOnly(true);
    edit->setPlainText(QString::fromStdString(text));
    edit->setFrameShape(QFrame::NoFrame);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    edit->setPalette(pal);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    auto* ok = new QPushButton(QStringLiteral("Aceptar"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(this, &QDialog::finished, this, &QDialog::close);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(420, 180);
    show();
}

CErrorDialog::~CErrorDialog() {
    --g_open;
}

int CErrorDialog::OpenCount() {
    return g_open;
}
