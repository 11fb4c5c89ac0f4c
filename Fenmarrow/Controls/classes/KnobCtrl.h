// CKnobCtrl: a rotary knob with a 270-degree sweep over the shared value model.
#pragma once

#include "ValueControl.h"

inline constexpr CLSID CLSID_KnobCtrl = MakeGuid("EE928B3D-6F5C-4E28-B56F-9E73F01EC03B");

class CKnobCtrl : public controls::CValueControl {
public:
    CKnobCtrl();
    static const ax::ClassDesc& Class();

    bool m_bSmallMode = false;
    int m_nPointerRadius = 10;

protected:
    void OnDraw(QPainter& p, const ui::Rect& bounds) override;
    bool PositionAt(ui::Point at, long& position) override;

private:
    ui::Point m_ptCenter;
};
