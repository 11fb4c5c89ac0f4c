// Hyperlink label.
#include "HyperLink.h"

#include "system/ShellOpen.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    Restyle();
}

void CHyperLink::SetTarget(const std::string& target) {
    m_target = target;
    QString shown = QString::fromStdString(target);
    shown.remove(QStringLiteral("http://"));
    setText(shown);
    setToolTip(QString::fromStdString(target));
    adjustSize();
}

QString CHyperLink::FailureText(long result) {
    switch (result) {
    case 2: return QStringLiteral("The specified file was not found.");
    case 31: return QStringLiteral("There is no application associated\nwith the given filename extension.");
    default: return QStringLiteral("Unknown Error (%1) occurred.").arg(result);
    }
}

bool CHyperLink::Open() {
    m_bHover = false;
    HRESULT hr = sys::IsBrowsableUrl(m_target) ? sys::OpenUrl(m_target) : E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        m_bVisited = true;
        Restyle();
        return true;
    }
    Restyle();
    QApplication::beep();
    QMessageBox::warning(window(), QString(), QStringLiteral("Unable to open hyperlink:\n\n") +
                                                  FailureText(hr == sys::kNoOpener ? 31 : 2));
    return false;
}

void CHyperLink::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        Open();
}

void CHyperLink::enterEvent(QEnterEvent*) {
    m_bHover = true;
    Restyle();
}

void CHyperLink::leaveEvent(QEvent*) {
    m_bHover = false;
    Restyle();
}

void CHyperLink::Restyle() {
    const char* colour = m_bHover ? "rgb(255,0,0)" : m_bVisited ? "rgb(85,26,139)" : "rgb(0,0,238)";
    setStyleSheet(QStringLiteral("color: %1; background: transparent; text-decoration: %2;")
                      .arg(colour, m_bHover ? "underline" : "none"));
}
