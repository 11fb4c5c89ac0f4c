// About box and splash.
#include "SplashScreen.h"

#include "AlphaBitmap.h"
#include "HyperLink.h"
#include "UiStrings.h"

#include "engine/StringTable.h"

#include "SarvodanVersion.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimerEvent>

QString VersionText(int major, int minor, int patch, int build) {
    const std::string pattern = UiText(230).toStdString();
    return AppText(FormatText(pattern, {std::to_string(major), std::to_string(minor), std::to_string(patch),
                                        std::to_string(build)}));
}

CSplashScreen::CSplashScreen(bool splash, QWidget* parent) : QDialog(parent) {
    if (splash)
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    else
        setWindowTitle(AppText("Acerca de §APPNAME§"));
    CAlphaBitmap picture;
    picture.LoadFromResource(346);
    auto* back = new QLabel(this);
    back->setPixmap(QPixmap::fromImage(picture.Image()));
    back->setGeometry(0, 0, picture.Width(), picture.Height());
    auto* name = new QLabel(QString::fromStdString(GetAppName()), this);
    QFont big = name->font();
    big.setPointSize(22);
    big.setBold(true);
    name->setFont(big);
    name->setGeometry(20, 20, 360, 48);
    m_pVersion = new QLabel(VersionText(sarvodan_version::kMajor, sarvodan_version::kMinor, sarvodan_version::kPatch,
                                        sarvodan_version::kBuild),
                            this);
    m_pVersion->setGeometry(20, 150, 360, 60);
    const QString address = UiText(403);
    auto* link = new CHyperLink(this);
    link->SetTarget(address.toStdString());
    // Right-aligned: its right edge stays where the template puts it.
    link->move(380 - link->width(), 222);
    if (!splash) {
        auto* ok = new QPushButton(AppText("Aceptar"), this);
        ok->setGeometry(300, 260, 80, 26);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    setFixedSize(picture.Width() - 1, picture.Height() - 1);
}

void CSplashScreen::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timer.timerId()) {
        m_timer.stop();
        reject();
        close();
    }
}
