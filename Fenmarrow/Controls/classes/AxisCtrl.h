// CAxisCtrl: a numeric scale with ticks and labels beside or under a meter, repeatable side by
// side.
#pragma once

#include "activex/Control.h"

#include <string>

inline constexpr CLSID CLSID_AxisCtrl = MakeGuid("FD35EFAD-6916-4F8D-8D45-4E9688E2F5B8");

class CAxisCtrl : public ax::CControl {
public:
    CAxisCtrl();
    static const ax::ClassDesc& Class();

    int32_t m_nBegin = 0;
    int32_t m_nEnd = 100;
    bool m_bHorizontal = false;
    bool m_bTransparent = false;
    bool m_bLogarithmic = false;
    int16_t m_nLeftMargin = 0, m_nTopMargin = 0, m_nRightMargin = 0, m_nBottomMargin = 0;
    std::string m_strLabel;
    int16_t m_nDuplicates = 1;
    int16_t m_nSpaceBetweenDuplicates = 0;

protected:
    void OnDraw(QPainter& p, const ui::Rect& bounds) override;
};
