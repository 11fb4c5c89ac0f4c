// CExSliderCtrl: a horizontal or vertical slider with a labelled ruler over the shared value
// model.
#pragma once

#include "ValueControl.h"
#include "logic/KnobSliderGeometry.h"

inline constexpr CLSID CLSID_ExSliderCtrl = MakeGuid("2493A31D-9E60-4249-BC79-ABD9820DE43F");

class CExSliderCtrl : public controls::CValueControl {
public:
    CExSliderCtrl();
    static const ax::ClassDesc& Class();

    bool m_bHorizontal = true;
    int16_t m_nLeftMargin = 20;
    int16_t m_nRightMargin = 50;
    int16_t m_nRulerTicks = 10;

protected:
    void OnDraw(QPainter& p, const ui::Rect& bounds) override;
    bool PositionAt(ui::Point at, long& position) override;

private:
    SliderGeometry Geometry(const ui::Rect& bounds) const;
};
