// CTitleBar: the picture strip at the bottom of the frame (in the status bar's place): the left
// picture, the middle one stretched over the width and the right one at the right edge. It draws
// no panes or text; its height is the middle picture's (40 pixels).
#pragma once

#include "AlphaBitmap.h"

#include <QStatusBar>

class CTitleBar : public QStatusBar {
public:
    explicit CTitleBar(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CAlphaBitmap m_left;   // 331
    CAlphaBitmap m_right;  // 329
    CAlphaBitmap m_middle; // 330
};
