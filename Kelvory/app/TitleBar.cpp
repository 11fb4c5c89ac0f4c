// The title bar's painting.
#include "TitleBar.h"

#include "AppArt.h"

#include <QPainter>

CTitleBar::CTitleBar(QWidget* parent) : QStatusBar(parent) {
    m_left.LoadFromResource(kelvory::AppResources(), kelvory::IDB_TITLE_LEFT);
    m_right.LoadFromResource(kelvory::AppResources(), kelvory::IDB_TITLE_RIGHT);
    m_middle.LoadFromResource(kelvory::AppResources(), kelvory::IDB_TITLE_MIDDLE);
    setSizeGripEnabled(false);
    setFixedHeight(m_middle.Height());
}

QSize CTitleBar::sizeHint() const {
    return {QStatusBar::sizeHint().width(), m_middle.Height()};
}

void CTitleBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const int top = r.bottom() + 1 - m_middle.Height();
    m_middle.DrawStretched(p, 255, {r.left(), top, r.right() + 1, r.bottom() + 1},
                           {0, 0, m_middle.Width(), m_middle.Height()});
    p.drawImage(r.left(), top, m_left.Image());
    p.drawImage(r.right() + 1 - m_right.Width(), top, m_right.Image());
}
