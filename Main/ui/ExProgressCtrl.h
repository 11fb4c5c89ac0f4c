// The skinned progress bar of the device pages: an empty and a filled skin, the filled one shown
// in the columns the position reaches.
#pragma once

#include "AlphaBitmap.h"

#include <QWidget>

class CExProgressCtrl : public QWidget {
public:
    explicit CExProgressCtrl(QWidget* parent = nullptr);
    void SetRange(int low, int high);
    void SetPos(int pos);
    int GetPos() const { return m_pos; }
    // Columns drawn with the filled look for the current size, range and position.
    int FilledColumns() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CAlphaBitmap m_empty;
    CAlphaBitmap m_filled;
    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
};
