// CLevelMeter: a bar meter with green, yellow and red zones, horizontal or growing upwards.
#pragma once

#include "activex/Control.h"

inline constexpr CLSID CLSID_LevelMeter = MakeGuid("0B5A56B4-E730-40F7-A3F4-D055BB60EDAC");

class CLevelMeter : public ax::CControl {
public:
    CLevelMeter();
    static const ax::ClassDesc& Class();

    int32_t m_nPosition = 50;
    int32_t m_nMin = 0;
    int32_t m_nGreenMax = 70;
    int32_t m_nYellowMax = 90;
    int32_t m_nRedMax = 100;
    bool m_bHorizontal = false;

protected:
    void OnDraw(QPainter& p, const ui::Rect& bounds) override;
};
