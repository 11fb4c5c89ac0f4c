// The round, owner-drawn Transfer button: an icon with its caption under it over the view's
// background, a light fill while pressed, half-transparent when disabled, the hand cursor.
#pragma once

#include "AlphaBitmap.h"

#include <QAbstractButton>
#include <QColor>

class CFlatButton : public QAbstractButton {
public:
    explicit CFlatButton(QWidget* parent);
    void SetIcon(int bitmapId);

    QColor m_pressedBackground{212, 232, 255};
    QColor m_textColour{Qt::white};
    QColor m_pressedTextColour{Qt::black};

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CAlphaBitmap m_icon;
};
