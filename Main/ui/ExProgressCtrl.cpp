// Skinned progress bar.
#include "ExProgressCtrl.h"

#include "ProgressColumns.h"

#include <QPainter>

CExProgressCtrl::CExProgressCtrl(QWidget* parent) : QWidget(parent) {
    m_empty.LoadFromResource(378);
    m_filled.LoadFromResource(377);
}

void CExProgressCtrl::SetRange(int low, int high) {
    m_low = low;
    m_high = high;
    update();
}

void CExProgressCtrl::SetPos(int pos) {
    m_pos = pos;
    update();
}

int CExProgressCtrl::FilledColumns() const {
    return ProgressFillColumns(width(), m_low, m_high, m_pos);
}

void CExProgressCtrl::paintEvent(QPaintEvent*) {
    const ui::Rect c{0, 0, width(), height()};
    QImage empty(width(), height(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    {
        QPainter p(&empty);
        m_empty.DrawSkin(8, p, c);
    }
    QImage filled = empty;
    {
        QPainter p(&filled);
        m_filled.DrawSkin(8, p, c.Deflate(1));
    }
    const int x = FilledColumns();
    QPainter p(this);
    p.drawImage(QRect(0, 0, x, height()), filled, QRect(0, 0, x, height()));
    p.drawImage(QRect(x, 0, width() - x, height()), empty, QRect(x, 0, width() - x, height()));
}
