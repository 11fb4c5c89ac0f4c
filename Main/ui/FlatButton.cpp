// Flat button drawing.
#include "FlatButton.h"

#include <QPainter>

CFlatButton::CFlatButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
}

void CFlatButton::SetIcon(int bitmapId) {
    m_icon.LoadFromResource(bitmapId);
    update();
}

void CFlatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    const bool pressed = isDown();
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.setBrush(pressed ? m_pressedBackground : QColor(40, 90, 170, isEnabled() ? 200 : 90));
    p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));

    QRect textRect = r;
    if (!m_icon.IsEmpty()) {
        const int x = (r.right() + 1 + r.left() - m_icon.Width()) / 2;
        int y = (r.bottom() + 1 + r.top() - m_icon.Height()) / 2;
        if (!text().isEmpty())
            y -= 8;
        m_icon.Draw(x, y, p, isEnabled() ? 255 : 128);
        textRect.setTop((r.bottom() + 1 + m_icon.Height() + r.top()) / 2 - 6);
    }
    p.setPen(pressed ? m_pressedTextColour : m_textColour);
    p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
