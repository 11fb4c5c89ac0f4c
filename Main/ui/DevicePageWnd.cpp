// Device page window base.
#include "DevicePageWnd.h"

#include <QKeyEvent>

CDevicePageWnd::CDevicePageWnd(CQuenlixDoc* doc) : m_pDoc(doc) {}

void CDevicePageWnd::AddAnchor(QWidget* child, int flags) {
    if (!child || child->parentWidget() != this)
        return;
    const QRect g = child->geometry();
    const int id = static_cast<int>(m_children.size()) + 1;
    m_children[id] = child;
    m_anchors.AddAnchor(id, flags, {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                        {0, 0, width(), height()});
}

void CDevicePageWnd::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    for (const CAnchorPlacement& p : m_anchors.Layout(width(), height())) {
        QWidget* w = m_children[p.id];
        w->setVisible(p.visible);
        w->setGeometry(p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height());
    }
}

void CDevicePageWnd::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_bFirstShow) {
        m_bFirstShow = false;
        OnFirstShow();
    }
}

void CDevicePageWnd::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
