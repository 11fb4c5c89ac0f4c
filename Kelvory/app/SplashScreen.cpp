// The cover program's about box.
#include "SplashScreen.h"

#include "AppArt.h"
#include "SarvodanVersion.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSplashScreen::CSplashScreen(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Acerca de Kelvory"));
    auto* column = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Kelvory"), this);
    QFont big = name->font();
    big.setPointSize(20);
    big.setBold(true);
    name->setFont(big);
    column->addWidget(name);
    column->addWidget(new QLabel(QStringLiteral("Diseño de cubiertas para CD y DVD"), this));
    m_pVersion = new QLabel(QStringLiteral("Versión %1.%2.%3 (build %4)")
                                .arg(sarvodan_version::kMajor)
                                .arg(sarvodan_version::kMinor)
                                .arg(sarvodan_version::kPatch)
                                .arg(sarvodan_version::kBuild),
                            this);
    column->addWidget(m_pVersion);
    auto* link = new QLabel(QStringLiteral("<a href=\"http://www.castrona.example/\">http://www.castrona.example/</a>"),
                            this);
    link->setOpenExternalLinks(true);
    column->addWidget(link);
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ok, 0, Qt::AlignRight);
}
